/*
 * Creates, stores and reads Ed25519 keys as raw byte files, refusing files that are not such keys.
 * A private key lives in a ChavePrivada, whose buffer comes from sodium_malloc and changes owner
 * by move, so one object at a time has to wipe and free it. The private constructor does not start
 * libsodium; the static makers do that before they build an object. Generating a pair prepares the
 * folder, checks both names, makes the keys and writes the private file before the public one,
 * taking the first back when the second fails.
 */
#include "ChavesEd25519.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>
#include <stdexcept>

#include <sodium.h>

#include "LeituraLimitada.h"

namespace norva::assinatura {

// The header gives these sizes as plain numbers; the build stops here if they differ from the
// library's, on which the buffer lengths below depend.
static_assert(kBytesDaChavePrivada == crypto_sign_SECRETKEYBYTES);
static_assert(kBytesDaChavePublica == crypto_sign_PUBLICKEYBYTES);

namespace {

// A key file is a few dozen bytes; anything much larger is not one.
constexpr size_t kLimiteDoArquivoDeChave = 4096;

// May be called repeatedly: sodium_init returns 1 when the library is already started, and only a
// negative value is a failure.
void iniciarSodium() {
    if (sodium_init() < 0) throw std::runtime_error("a biblioteca de criptografia (libsodium) não pôde iniciar");
}

// Holds a reference, so it must be declared after the string it wipes: destructors run in reverse
// order, and the bytes are cleared before the string frees them, also when an exception leaves the
// function.
struct Apagado {
    std::string& texto;
    ~Apagado() { sodium_memzero(texto.data(), texto.size()); }
};

// A temporary file in the key's folder, linked in only when whole: mkstemp
// makes it owner-only from the start, so a private key is never readable by
// others, not even for a moment.
void gravarNovo(const std::string& caminho, const unsigned char* dados, size_t tamanho, mode_t modo) {
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, so the folder is empty and the
    // temporary file goes to the current one. "k/a" gives "k/". Sharing the folder keeps the final
    // rename within one file system.
    const std::string pasta = caminho.substr(0, caminho.rfind('/') + 1);
    std::string temporario = pasta + ".chave-XXXXXX";
    // mkstemp writes the real name over the X's in this string, which the unlink and the rename
    // then use.
    const int fd = ::mkstemp(temporario.data());
    // Takes the error as a parameter because unlink may overwrite errno before the message is
    // built. It is called only once the descriptor is closed.
    const auto falhar = [&](int erro) {
        ::unlink(temporario.c_str());
        throw std::runtime_error("não foi possível gravar " + entreAspas(caminho) + ": " + std::strerror(erro) +
                                 "; nada foi gravado");
    };
    // No temporary file exists yet, so falhar, which unlinks one, is not used.
    if (fd < 0) {
        const std::string erro = std::strerror(errno);
        throw std::runtime_error("não foi possível gravar " + entreAspas(caminho) + ": " + erro);
    }
    size_t feito = 0;
    // Sets the exact mode whatever the umask: mkstemp's 0600 becomes 0644 for the public key.
    bool ok = ::fchmod(fd, modo) == 0;
    while (ok && feito < tamanho) {
        // A write may take only part of the data: if 40 of 64 bytes go, the next call asks for 24
        // from offset 40. A return of 0 counts as failure, so the loop cannot spin.
        const ssize_t n = ::write(fd, dados + feito, tamanho - feito);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) feito += size_t(n);
    }
    // Flushed before the rename, so the final name is not given to data still waiting to reach the
    // disk.
    ok = ok && ::fsync(fd) == 0;
    // Saved now because close may change errno; an earlier failure is reported in preference to
    // one from close.
    const int erro = errno;
    if (::close(fd) != 0 && ok) falhar(errno);
    if (!ok) falhar(erro);
    // RENAME_NOREPLACE: a key that appeared meanwhile is not replaced either.
    if (::renameat2(AT_FDCWD, temporario.c_str(), AT_FDCWD, caminho.c_str(), RENAME_NOREPLACE) != 0) falhar(errno);
}

// lstat also sees a link whose target is missing, which stat would report as a free name. This
// early look gives a clear message before any key is made; the rename in gravarNovo settles the
// case of a name taken later.
void exigirNomeLivre(const std::string& caminho) {
    struct stat info {};
    if (::lstat(caminho.c_str(), &info) == 0)
        throw std::runtime_error(entreAspas(caminho) +
                                 " já existe: uma chave nunca é substituída (as assinaturas já feitas dependem dela); "
                                 "escolha outra pasta. Nada foi gravado.");
}

// The folders on the way are made as mkdir -p makes them; the key's own
// folder is the owner's only.
void prepararPasta(const std::string& pasta) {
    // Left unread because the mkdir below then fails too and gives the user the reason.
    std::error_code ignorado;
    std::filesystem::create_directories(std::filesystem::path(pasta).parent_path(), ignorado);
    // A folder that already exists is accepted and its permissions are left as they are.
    if (::mkdir(pasta.c_str(), 0700) != 0 && errno != EEXIST) {
        const std::string motivo = std::strerror(errno);
        throw std::runtime_error("não foi possível criar a pasta " + entreAspas(pasta) + ": " + motivo);
    }
    struct stat info {};
    // EEXIST may also come from a file of that name, which is refused here; stat follows links, so
    // a link to a folder is accepted.
    if (::stat(pasta.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::runtime_error(entreAspas(pasta) + " não é uma pasta");
}

}  // namespace

std::string impressaoDigital(const BytesDaChavePublica& chave) {
    unsigned char resumo[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(resumo, chave.data(), chave.size());
    // Two digits a byte and a terminator: 32 bytes need 65 characters. The digits are lowercase,
    // the only form lerDeclaracao accepts.
    char hex[2 * sizeof resumo + 1];
    sodium_bin2hex(hex, sizeof hex, resumo, sizeof resumo);
    return hex;
}

ChavePrivada::ChavePrivada() : bytes_(static_cast<unsigned char*>(sodium_malloc(kBytesDaChavePrivada))) {
    if (!bytes_) throw std::bad_alloc();
}

// The null left behind makes the other destructor return early; otherwise both would free the
// buffer. A moved-from key must not be used to sign.
ChavePrivada::ChavePrivada(ChavePrivada&& outra) noexcept : bytes_(outra.bytes_) { outra.bytes_ = nullptr; }

ChavePrivada::~ChavePrivada() {
    if (!bytes_) return;
    sodium_memzero(bytes_, kBytesDaChavePrivada);
    sodium_free(bytes_);
}

BytesDaChavePublica ChavePrivada::publica() const {
    BytesDaChavePublica chave;
    // Copies the second half of the 64 bytes and derives nothing; for a key from a file, ler has
    // already checked that half.
    crypto_sign_ed25519_sk_to_pk(chave.data(), bytes_);
    return chave;
}

ChavePrivada ChavePrivada::ler(const std::string& caminho) {
    iniciarSodium();
    ArquivoPequeno lido = lerArquivoPequeno(caminho, "a chave privada", kLimiteDoArquivoDeChave);
    const Apagado apagado{lido.bytes};
    if (lido.outrosPodemLer)
        throw std::runtime_error("a chave privada " + entreAspas(caminho) +
                                 " pode ser lida por outros usuários; deixe-a só para o dono (chmod 600) e, se "
                                 "alguém pode tê-la copiado, gere outro par de chaves");
    if (lido.bytes.size() != kBytesDaChavePrivada)
        throw std::runtime_error(entreAspas(caminho) + " não é uma chave privada: tem " +
                                 std::to_string(lido.bytes.size()) +
                                 " bytes, e uma chave privada Ed25519 (norva-chave "
                                 "--gerar) tem 64");
    ChavePrivada chave;
    std::memcpy(chave.bytes_, lido.bytes.data(), kBytesDaChavePrivada);
    // The second half is the public key of the first: a damaged file, or
    // one pieced together, would sign for a key it does not hold.
    BytesDaChavePublica publica;
    // Also a ChavePrivada, so the recomputed secret sits in locked memory and is wiped like the
    // first.
    ChavePrivada refeita;
    // Reads only the first 32 bytes as the seed and writes the seed followed by the public key
    // derived from it, so a mismatch below lies in the second half.
    crypto_sign_seed_keypair(publica.data(), refeita.bytes_, chave.bytes_);
    if (sodium_memcmp(refeita.bytes_, chave.bytes_, kBytesDaChavePrivada) != 0)
        throw std::runtime_error(entreAspas(caminho) +
                                 " não é uma chave privada Ed25519: a chave pública que ela traz não é a da sua "
                                 "semente (arquivo danificado ou montado)");
    return chave;
}

ChavePrivada ChavePrivada::nova(BytesDaChavePublica& publica) {
    iniciarSodium();
    ChavePrivada chave;
    crypto_sign_keypair(publica.data(), chave.bytes_);
    return chave;
}

bool ehChavePublica(const BytesDaChavePublica& chave) { return crypto_core_ed25519_is_valid_point(chave.data()) == 1; }

BytesDaChavePublica lerChavePublica(const std::string& caminho) {
    iniciarSodium();
    const ArquivoPequeno lido = lerArquivoPequeno(caminho, "a chave pública", kLimiteDoArquivoDeChave);
    // The size must be exact: a key saved with a line feed after it has 33 bytes and is refused.
    if (lido.bytes.size() != kBytesDaChavePublica)
        throw std::runtime_error(entreAspas(caminho) + " não é uma chave pública: tem " +
                                 std::to_string(lido.bytes.size()) +
                                 " bytes, e uma chave pública Ed25519 (norva-chave --gerar) tem 32");
    BytesDaChavePublica chave;
    std::memcpy(chave.data(), lido.bytes.data(), chave.size());
    if (!ehChavePublica(chave))
        throw std::runtime_error(entreAspas(caminho) +
                                 " não é uma chave pública Ed25519: os seus 32 bytes não são um ponto válido da curva");
    return chave;
}

ParDeChaves gerarParDeChaves(const std::string& pasta) {
    iniciarSodium();
    prepararPasta(pasta);
    // "chaves" becomes "chaves/" and "chaves/" stays as it is. An empty folder name does not get
    // this far, as mkdir has refused it.
    const std::string base = pasta.empty() || pasta.back() == '/' ? pasta : pasta + "/";
    ParDeChaves par{base + "chave-privada.ed25519", base + "chave-publica.ed25519", {}};
    // Both names are checked before either file is written, so a taken public name does not leave
    // a new private key behind.
    exigirNomeLivre(par.privada);
    exigirNomeLivre(par.publica);
    BytesDaChavePublica publica;
    const ChavePrivada privada = ChavePrivada::nova(publica);
    gravarNovo(par.privada, privada.bytes(), kBytesDaChavePrivada, 0600);
    try {
        gravarNovo(par.publica, publica.data(), publica.size(), 0644);
    } catch (...) {
        ::unlink(par.privada.c_str());  // a private key whose public key was lost is of no use
        // The caller gets the original error, and with the private file gone a new attempt does
        // not find its name taken.
        throw;
    }
    par.impressaoDigital = impressaoDigital(publica);
    return par;
}

}  // namespace norva::assinatura
