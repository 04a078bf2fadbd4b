/*
 * Digests a file in one pass and writes the result as a checksum file beside it. resumirArquivo
 * opens, checks and reads through a single descriptor; the Resumo it returns goes to
 * gravarSha256Sum, which gets the text from linhaSha256Sum and the replacement of the target from
 * report::OutputFile. Failures leave as exceptions from report.
 */
#include "ResumoSha256.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>
#include <QFileInfo>

#include <sodium.h>

#include "report/InputFile.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

namespace norva::assinatura {

namespace {

// Closes the descriptor on every way out, thrown errors included; a failed open leaves -1, which
// is skipped.
struct Descritor {
    int fd;
    ~Descritor() {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void falhaDeLeitura(const QString& caminho, int erro) {
    throw report::FileError(report::FileError::Action::Read, caminho, report::systemReason(erro));
}

}  // namespace

Resumo resumirArquivo(const QString& caminho) {
    // O_NONBLOCK lets the open of a FIFO without a writer return at once, so that the S_ISREG test
    // below can refuse it.
    const Descritor arquivo{
        ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (arquivo.fd < 0) falhaDeLeitura(caminho, errno);
    struct stat info {};
    // Asked of the open descriptor, not the name, so the file tested is the one read even if the
    // name is replaced meanwhile.
    if (::fstat(arquivo.fd, &info) != 0) falhaDeLeitura(caminho, errno);
    if (!S_ISREG(info.st_mode)) throw report::InputError(report::InputError::Problem::NotARegularFile, caminho, 0);
    crypto_hash_sha256_state estado;
    crypto_hash_sha256_init(&estado);
    Resumo resumo;
    unsigned char bloco[1 << 16];
    for (;;) {
        const ssize_t n = ::read(arquivo.fd, bloco, sizeof bloco);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) falhaDeLeitura(caminho, errno);
        if (n == 0) break;
        crypto_hash_sha256_update(&estado, bloco, size_t(n));
        // Counted from the bytes hashed, not taken from st_size, so size and digest describe the
        // same content.
        resumo.tamanho += std::uint64_t(n);
    }
    unsigned char valor[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&estado, valor);
    char hex[2 * crypto_hash_sha256_BYTES + 1];
    sodium_bin2hex(hex, sizeof hex, valor, sizeof valor);
    resumo.sha256 = hex;
    return resumo;
}

std::string linhaSha256Sum(const std::string& sha256, const std::string& nome) {
    std::string escrito;
    bool escapado = false;
    for (char c : nome) {
        if (c == '\\' || c == '\n' || c == '\r') {
            // One escaped character marks the whole line: the name a\b gives a backslash, the
            // digest, two spaces and a\\b.
            escapado = true;
            escrito += c == '\\' ? "\\\\" : c == '\n' ? "\\n" : "\\r";
        } else {
            escrito += c;
        }
    }
    return (escapado ? "\\" : "") + sha256 + "  " + escrito + "\n";
}

QString gravarSha256Sum(const QString& arquivo, const Resumo& resumo) {
    const QString caminho = arquivo + QStringLiteral(".sha256");
    const std::string linha =
        linhaSha256Sum(resumo.sha256, QFile::encodeName(QFileInfo(arquivo).fileName()).toStdString());
    report::OutputFile saida(caminho);
    saida.open();
    saida.write(linha.data(), qint64(linha.size()));
    saida.commit();  // names the reason of a failed write
    return caminho;
}

}  // namespace norva::assinatura
