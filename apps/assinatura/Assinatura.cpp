/*
 * Signs a file by writing a statement beside it, and later checks the file against that statement.
 * Signing fills a DeclaracaoAssinada from a digest the caller already has, signs the text built
 * from it and writes text and signature together. Checking reads the statement back, tests its own
 * signature, then the expected key when one is given, and compares the file's digest last; the
 * first test that fails decides the verdict. Standard exceptions raised on the way become a
 * NaoVerificado verdict.
 */
#include "Assinatura.h"

#include <ctime>
#include <new>
#include <stdexcept>

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include "FileErrorText.h"
#include "LeituraLimitada.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

namespace norva::assinatura {

namespace {

// The layout is part of the statement's format: lerDeclaracao accepts a date only as 20 characters
// in this shape, ending in Z.
std::string agoraEmUtc() {
    const std::time_t agora = std::time(nullptr);
    std::tm utc{};
    ::gmtime_r(&agora, &utc);
    char texto[32];
    std::strftime(texto, sizeof texto, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return texto;
}

// Gives the name in the bytes the file system uses; QFile::decodeName turns it back wherever a
// path returns to Qt.
std::string local(const QString& caminho) { return QFile::encodeName(caminho).toStdString(); }

// `d` is passed only after the statement's signature has held, so the fingerprint and date stay
// empty in a verdict on a statement that proved nothing.
Verificacao veredito(Veredito v, std::string mensagem, const DeclaracaoAssinada* d = nullptr) {
    Verificacao r;
    r.veredito = v;
    r.mensagem = std::move(mensagem);
    if (d) {
        r.impressaoDigital = d->impressaoDigital;
        r.data = d->data;
    }
    return r;
}

// Who signed, when and with what, as the messages say it.
std::string quemEQuando(const DeclaracaoAssinada& d) {
    return "Assinado em " + dataParaLer(d.data) + " pela chave de impressão digital " + d.impressaoDigital +
           ", pelo programa " + d.programa + ".";
}

// A statement laid beside another file names the one it was made for.
std::string outroNome(const std::string& arquivo, const DeclaracaoAssinada& d) {
    // Only the last part of the path is compared, as the statement stores no folder. A different
    // name adds words to the Alterado message and does not change the verdict.
    const std::string nome = local(QFileInfo(QFile::decodeName(arquivo.c_str())).fileName());
    return nome == d.arquivo ? std::string() : "; a assinatura foi feita para o arquivo " + entreAspas(d.arquivo);
}

Verificacao verificarDeclaracao(const std::string& arquivo, const std::string& sig, const DeclaracaoAssinada& d,
                                const std::string& chavePublica) {
    // The signature is checked over textoAssinado, the bytes as they stood in the file, not over a
    // text rebuilt from the fields. The fingerprint is recomputed because the messages show the
    // one the statement claims.
    if (!ehChavePublica(d.chavePublica) || impressaoDigital(d.chavePublica) != d.impressaoDigital ||
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(d.assinatura.data()),
                                    reinterpret_cast<const unsigned char*>(d.textoAssinado.data()),
                                    d.textoAssinado.size(), d.chavePublica.data()) != 0)
        return veredito(Veredito::AssinaturaInvalida,
                        "a assinatura " + entreAspas(sig) +
                            " não confere: a declaração foi alterada depois de assinada ou não foi assinada pela "
                            "chave que ela indica. Não há prova de que " +
                            entreAspas(arquivo) + " seja o arquivo emitido.");
    if (!chavePublica.empty()) {
        // A key file that cannot be read as a key throws here, and verificarArquivo reports it as
        // NaoVerificado, not as a bad signature.
        const BytesDaChavePublica esperada = lerChavePublica(chavePublica);
        if (esperada != d.chavePublica)
            return veredito(Veredito::AssinaturaInvalida,
                            entreAspas(arquivo) + " foi assinado por outra chave, não pela chave pública " +
                                entreAspas(chavePublica) + ": a assinatura é da chave " + d.impressaoDigital +
                                ", e a informada é a chave " + impressaoDigital(esperada) + ".",
                            &d);
    }
    // Done last, so a statement refused above is answered without digesting the file.
    const Resumo atual = resumirArquivo(QFile::decodeName(arquivo.c_str()));
    if (atual.sha256 != d.sha256 || atual.tamanho != d.tamanho)
        return veredito(Veredito::Alterado,
                        entreAspas(arquivo) +
                            " NÃO está como foi assinado: o conteúdo mudou depois da assinatura (SHA-256 assinado " +
                            d.sha256 + ", " + std::to_string(d.tamanho) + " bytes; o arquivo tem " + atual.sha256 +
                            ", " + std::to_string(atual.tamanho) + " bytes)" + outroNome(arquivo, d) + ".\n" +
                            quemEQuando(d),
                        &d);
    // Without a given key, the verdict shows only that the file matches a statement signed by the
    // key named inside it, not whose key that is.
    const std::string chave = chavePublica.empty()
                                  ? "A chave pública não foi informada (--chave-publica): confira esta impressão "
                                    "digital com a que a empresa publicou."
                                  : "A chave é a da chave pública " + entreAspas(chavePublica) + ".";
    return veredito(Veredito::Intacto,
                    entreAspas(arquivo) + " está exatamente como foi assinado.\n" + quemEQuando(d) + "\n" + chave, &d);
}

}  // namespace

// Comprovantes keeps the same suffix in kSufixoSig. The two must stay equal, or its target checks
// and its removal of old pages would look for other names than the one written here.
QString caminhoDaAssinatura(const QString& arquivo) { return arquivo + QStringLiteral(".sig"); }

QString assinarArquivo(const QString& arquivo, const Resumo& resumo, const ChavePrivada& chave,
                       const std::string& programa) {
    DeclaracaoAssinada d;
    d.arquivo = local(QFileInfo(arquivo).fileName());
    d.tamanho = resumo.tamanho;
    d.sha256 = resumo.sha256;
    d.chavePublica = chave.publica();
    d.impressaoDigital = impressaoDigital(d.chavePublica);
    d.data = agoraEmUtc();
    d.programa = programa;
    // The signature field is still empty here and takes no part in this text.
    const std::string assinado = textoParaAssinar(d);
    // libsodium writes the signature straight into this buffer, so it must have its full size
    // first.
    d.assinatura.assign(crypto_sign_BYTES, '\0');
    crypto_sign_detached(reinterpret_cast<unsigned char*>(d.assinatura.data()), nullptr,
                         reinterpret_cast<const unsigned char*>(assinado.data()), assinado.size(), chave.bytes());
    // Builds the signed part again from the same fields; a field changed after the signing above
    // would make the written signature fail.
    const std::string texto = textoCompleto(d);
    const QString caminho = caminhoDaAssinatura(arquivo);
    report::OutputFile saida(caminho);
    saida.open();
    saida.write(texto.data(), qint64(texto.size()));
    saida.commit();  // names the reason of a failed write
    return caminho;
}

Verificacao verificarArquivo(const QString& arquivo, const std::string& chavePublica) {
    const std::string nome = local(arquivo), sig = local(caminhoDaAssinatura(arquivo));
    try {
        if (sodium_init() < 0) throw std::runtime_error("a biblioteca de criptografia (libsodium) não pôde iniciar");
        const ArquivoPequeno lido = lerArquivoPequeno(sig, "a assinatura", kLimiteDaDeclaracao);
        return verificarDeclaracao(nome, sig, lerDeclaracao(lido.bytes, sig), chavePublica);
    } catch (const report::FileError& e) {
        return veredito(Veredito::NaoVerificado, apps::portugueseText(e));
    } catch (const std::bad_alloc&) {
        // Caught before std::exception, whose handler would show the what() of bad_alloc in place
        // of a Portuguese sentence.
        return veredito(Veredito::NaoVerificado, "memória insuficiente para verificar " + entreAspas(nome));
    } catch (const std::exception& e) {
        // DeclaracaoIlegivel and the errors of the file and key readers arrive here with text
        // already meant for the user.
        return veredito(Veredito::NaoVerificado, e.what());
    }
}

}  // namespace norva::assinatura
