/*
 * Writes beside a program's finished outputs the proofs that were asked for: a signature, a
 * SHA-256 file, both or neither. The private key is loaded at construction and serves the later
 * calls. Callers check the targets before working, write their output, then ask for the proofs of
 * one file or of a numbered set of PNG pages.
 */
#include "Comprovantes.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include "Assinatura.h"
#include "ResumoSha256.h"
#include "VersaoDoPrograma.h"
#include "report/OutputTarget.h"
#include "report/ReportError.h"

namespace norva::assinatura {

namespace {

const QString kSufixoSig = QStringLiteral(".sig"), kSufixoSha256 = QStringLiteral(".sha256");

// The stem is escaped so that a dot in it matches only a dot. "R10" accepts "R10-12.png" but not
// "R10-a.png".
QRegularExpression paginaDe(const QString& stem) {
    return QRegularExpression(QStringLiteral("^%1-[0-9]+\\.png$").arg(QRegularExpression::escape(stem)));
}

}  // namespace

Comprovantes::Comprovantes(const std::string& chavePrivada, bool sha256, const std::string& programa)
    : sha256_(sha256), programa_(apps::versaoDoPrograma(programa)) {
    if (!chavePrivada.empty()) chave_.emplace(ChavePrivada::ler(chavePrivada));
}

void Comprovantes::verificarDestinos(const QString& arquivo) const {
    if (chave_) report::checkOutputTarget(arquivo + kSufixoSig);
    if (sha256_) report::checkOutputTarget(arquivo + kSufixoSha256);
}

void Comprovantes::verificarDestinosNaPasta(const QString& pasta, const QStringList& padroes) const {
    if (!pedidos()) return;
    QStringList nomes;
    for (const QString& padrao : padroes) {
        if (chave_) nomes << padrao + kSufixoSig;
        if (sha256_) nomes << padrao + kSufixoSha256;
    }
    const QDir dir(pasta);
    // QDir::System adds FIFOs, devices and broken links, which the listing would otherwise leave
    // out before they could be checked.
    for (const QString& nome : dir.entryList(nomes, QDir::AllEntries | QDir::System | QDir::Hidden))
        report::checkOutputTarget(dir.filePath(nome));
}

void Comprovantes::comprovar(const QString& arquivo) const {
    if (!pedidos()) return;
    // One digest serves both proofs, so they describe the same content.
    const Resumo resumo = resumirArquivo(arquivo);
    if (sha256_) gravarSha256Sum(arquivo, resumo);
    if (chave_) assinarArquivo(arquivo, resumo, *chave_, programa_);
}

void Comprovantes::comprovarPaginas(const QString& pasta, const QString& stem) const {
    if (!pedidos()) return;
    const QDir dir(pasta);
    const QRegularExpression pagina = paginaDe(stem);
    const QStringList nomes = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks);
    for (const QString& nome : nomes)
        if (pagina.match(nome).hasMatch()) comprovar(dir.filePath(nome));
    // "R10-3.png.sig" goes when "R10-3.png" is not in the listing. Both suffixes are tried
    // whichever was asked for, so an old .sha256 also goes in a run that only signs.
    for (const QString& nome : nomes) {
        for (const QString& sufixo : {kSufixoSig, kSufixoSha256}) {
            if (!nome.endsWith(sufixo)) continue;
            const QString descrito = nome.chopped(sufixo.size());
            if (pagina.match(descrito).hasMatch() && !nomes.contains(descrito)) QFile::remove(dir.filePath(nome));
        }
    }
}

}  // namespace norva::assinatura
