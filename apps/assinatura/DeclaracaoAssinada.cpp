/*
 * Turns a signed statement into text and back. Writing puts a version line and the fields in a
 * fixed order, then a line with the signature in hexadecimal. Reading splits the text into lines,
 * demands each by position and name, checks the form of the values before decoding them, and keeps
 * the signed bytes exactly as found. Whether the signature holds is left to the caller.
 */
#include "DeclaracaoAssinada.h"

#include <cstring>
#include <vector>

#include <sodium.h>

#include "LeituraLimitada.h"

namespace norva::assinatura {

namespace {

const char* const kCabecalho = "norva-assinatura";
const char* const kCampos[] = {"arquivo",           "tamanho", "sha256",  "chave-publica",
                               "impressao-digital", "data",    "programa"};
constexpr size_t kNumeroDeCampos = sizeof kCampos / sizeof *kCampos;

std::string hex(const void* bytes, size_t tamanho) {
    // sodium_bin2hex also writes a terminator, so the string gets one character more, dropped
    // afterwards: 64 bytes take 129 characters and leave 128.
    std::string texto(2 * tamanho + 1, '\0');
    sodium_bin2hex(texto.data(), texto.size(), static_cast<const unsigned char*>(bytes), tamanho);
    texto.pop_back();
    return texto;
}

// Uppercase digits are refused, as the writer makes only lowercase ones, so a value has a single
// accepted spelling.
bool ehHex(const std::string& texto, size_t digitos) {
    if (texto.size() != digitos) return false;
    for (char c : texto)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The text must have passed ehHex first: the result of sodium_hex2bin is not looked at here.
std::string deHex(const std::string& texto) {
    std::string bytes(texto.size() / 2, '\0');
    sodium_hex2bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), texto.data(), texto.size(), nullptr,
                   nullptr, nullptr);
    return bytes;
}

bool ehNumero(const std::string& texto) {
    // Nineteen digits fit in 64 bits whatever they are (9999999999999999999 is below
    // 18446744073709551615), so the later std::stoull cannot overflow. "0" is accepted and "007"
    // is not.
    if (texto.empty() || texto.size() > 19 || (texto.size() > 1 && texto[0] == '0')) return false;
    for (char c : texto)
        if (c < '0' || c > '9') return false;
    return true;
}

// "2026-12-10T23:11:05Z": digits where digits go, nothing else.
bool ehDataIso(const std::string& texto) {
    // sizeof counts the terminator, hence the 1 taken off: 20 characters. Only the shape is
    // checked, not the range of month or hour; dataParaLer relies on it to cut at fixed positions.
    static const char kModelo[] = "9999-99-99T99:99:99Z";
    if (texto.size() != sizeof kModelo - 1) return false;
    for (size_t i = 0; i < texto.size(); ++i)
        if (kModelo[i] == '9' ? (texto[i] < '0' || texto[i] > '9') : texto[i] != kModelo[i]) return false;
    return true;
}

// A name as one line: the bytes that would break the line are replaced.
std::string umaLinha(std::string texto) {
    // Without the cast, the bytes of an accented UTF-8 letter could be negative and be replaced as
    // control characters.
    for (char& c : texto)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    return texto;
}

// Hands out values by line index, counted from zero, and remembers where each line ends, so that
// the signed part can be cut from the original text.
class Leitor {
public:
    Leitor(const std::string& texto, const std::string& caminho) : caminho_(caminho) {
        size_t inicio = 0;
        // "ab\ncd\n" gives "ab" ending at 3 and "cd" ending at 6.
        for (size_t fim; (fim = texto.find('\n', inicio)) != std::string::npos; inicio = fim + 1)
            linhas_.push_back({texto.substr(inicio, fim - inicio), fim + 1});
        // Text after the last line feed is kept as a line but marked as cut, so valor can name it
        // as unfinished. An empty text gives no lines, and the first valor then reports the
        // missing field.
        if (inicio != texto.size()) linhas_.push_back({texto.substr(inicio), texto.size()});
        cortado_ = inicio != texto.size();
    }

    [[noreturn]] void danificado(size_t linha, const std::string& porque) const {
        throw DeclaracaoIlegivel("o arquivo de assinatura " + entreAspas(caminho_) +
                                 " está incompleto ou danificado (linha " + std::to_string(linha + 1) + ": " + porque +
                                 ")");
    }

    // The value of line `n`, which must be "nome valor" ending in a line feed.
    std::string valor(size_t n, const char* nome) const {
        if (n >= linhas_.size()) danificado(n, std::string("falta o campo \"") + nome + "\"");
        const std::string& linha = linhas_[n].texto;
        // The space belongs to the prefix, so "sha256x" does not pass for "sha256". Later spaces
        // are part of the value, as in a program's name and version.
        const std::string prefixo = std::string(nome) + " ";
        if (linha.compare(0, prefixo.size(), prefixo) != 0)
            danificado(n, std::string("esperava o campo \"") + nome + "\"");
        if (cortado_ && n + 1 == linhas_.size()) danificado(n, "a linha não termina");
        // The writer puts none there: one found was put in later.
        for (char c : linha)
            if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) danificado(n, "caractere de controle");
        return linha.substr(prefixo.size());
    }

    // Does not check `n`; valor must have accepted that line first.
    size_t fimDaLinha(size_t n) const { return linhas_[n].fim; }
    size_t linhas() const { return linhas_.size(); }

private:
    struct Linha {
        std::string texto;
        size_t fim;  // offset just past its line feed
    };
    std::string caminho_;
    std::vector<Linha> linhas_;
    bool cortado_ = false;
};

// Read before the other fields, so that a statement in format 2 is reported as newer and not as
// damaged. The version is compared as text: "01" is not a number to ehNumero and counts as damage.
void lerVersao(const Leitor& leitor, const std::string& caminho) {
    const std::string versao = leitor.valor(0, kCabecalho);
    if (versao == std::to_string(kVersaoDaDeclaracao)) return;
    if (ehNumero(versao))
        throw DeclaracaoIlegivel("o arquivo de assinatura " + entreAspas(caminho) +
                                 " foi gravado por uma versão mais nova do programa (formato " + versao + ")");
    leitor.danificado(0, "versão do formato inválida");
}

}  // namespace

std::string textoParaAssinar(const DeclaracaoAssinada& d) {
    // Must follow the order of kCampos. Only the file and program names pass through umaLinha,
    // being free text.
    const std::string valores[kNumeroDeCampos] = {umaLinha(d.arquivo),
                                                  std::to_string(d.tamanho),
                                                  d.sha256,
                                                  hex(d.chavePublica.data(), d.chavePublica.size()),
                                                  d.impressaoDigital,
                                                  d.data,
                                                  umaLinha(d.programa)};
    std::string texto = std::string(kCabecalho) + " " + std::to_string(kVersaoDaDeclaracao) + "\n";
    for (size_t i = 0; i < kNumeroDeCampos; ++i) texto += std::string(kCampos[i]) + " " + valores[i] + "\n";
    return texto;
}

std::string textoCompleto(const DeclaracaoAssinada& d) {
    return textoParaAssinar(d) + "assinatura " + hex(d.assinatura.data(), d.assinatura.size()) + "\n";
}

DeclaracaoAssinada lerDeclaracao(const std::string& texto, const std::string& caminho) {
    const Leitor leitor(texto, caminho);
    lerVersao(leitor, caminho);
    std::string valores[kNumeroDeCampos];
    for (size_t i = 0; i < kNumeroDeCampos; ++i) valores[i] = leitor.valor(i + 1, kCampos[i]);
    // The version is at index 0 and the seven fields at 1 to 7, so the signature is at 8.
    const size_t linhaDaAssinatura = kNumeroDeCampos + 1;
    const std::string assinatura = leitor.valor(linhaDaAssinatura, "assinatura");
    // The signature does not cover anything below its own line, so text there is refused.
    if (leitor.linhas() > linhaDaAssinatura + 1) leitor.danificado(linhaDaAssinatura + 1, "texto depois da assinatura");

    DeclaracaoAssinada d;
    d.arquivo = valores[0];
    if (!ehNumero(valores[1])) leitor.danificado(2, "tamanho inválido");
    d.tamanho = std::stoull(valores[1]);
    if (!ehHex(valores[2], 64)) leitor.danificado(3, "SHA-256 inválido");
    d.sha256 = valores[2];
    if (!ehHex(valores[3], 2 * kBytesDaChavePublica)) leitor.danificado(4, "chave pública inválida");
    const std::string chave = deHex(valores[3]);
    // ehHex has just ensured 64 digits, which decode to the 32 bytes copied here.
    std::memcpy(d.chavePublica.data(), chave.data(), d.chavePublica.size());
    if (!ehHex(valores[4], 64)) leitor.danificado(5, "impressão digital inválida");
    d.impressaoDigital = valores[4];
    if (!ehDataIso(valores[5])) leitor.danificado(6, "data inválida");
    d.data = valores[5];
    d.programa = valores[6];
    // 128 digits are 64 bytes, the length crypto_sign_verify_detached reads without being told a
    // size.
    if (!ehHex(assinatura, 128)) leitor.danificado(linhaDaAssinatura, "assinatura inválida");
    d.assinatura = deHex(assinatura);
    // Runs up to and including the line feed of the last field, the same span textoParaAssinar
    // produces for signing.
    d.textoAssinado = texto.substr(0, leitor.fimDaLinha(linhaDaAssinatura - 1));
    return d;
}

std::string dataParaLer(const std::string& iso) {
    // "2026-12-10T23:11:05Z" -> "10/12/2026 23:11:05 UTC"
    return iso.substr(8, 2) + "/" + iso.substr(5, 2) + "/" + iso.substr(0, 4) + " " + iso.substr(11, 8) + " UTC";
}

}  // namespace norva::assinatura
