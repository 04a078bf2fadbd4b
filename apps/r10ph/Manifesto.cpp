#include "Manifesto.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/SmallFile.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

namespace norva::r10ph {

namespace {

const QByteArray kCabecalho = "linha,descricao,data,aberturas,meias_carcacas,total_geral,paginas,arquivo,sha256";
constexpr size_t kLimite = 4 * 1024 * 1024;
constexpr int kColunaArquivo = 7;
constexpr int kColunaSha256 = 8;

// Records end in CRLF; a line break inside quotes belongs to its field.
std::vector<QByteArray> registros(const QByteArray& texto) {
    std::vector<QByteArray> lista;
    QByteArray atual;
    bool aspas = false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (c == '"') aspas = !aspas;
        if (!aspas && c == '\r' && i + 1 < texto.size() && texto[i + 1] == '\n') {
            lista.push_back(atual);
            atual.clear();
            ++i;
            continue;
        }
        atual += c;
    }
    if (!atual.isEmpty()) lista.push_back(atual);
    return lista;
}

bool existe(const QString& caminho) {
    struct stat info {};
    return ::lstat(QFile::encodeName(caminho).constData(), &info) == 0 || errno != ENOENT;
}

}  // namespace

QByteArray campoCsv(const QString& texto) {
    QByteArray bytes = texto.toUtf8();
    const bool formula = !bytes.isEmpty() && QByteArray("=+-@\t\r").contains(bytes[0]);
    if (formula) bytes.prepend('\'');
    if (!formula && !bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r'))
        return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

std::vector<QString> camposCsv(const QByteArray& registro, bool& ok) {
    std::vector<QString> campos;
    QByteArray campo;
    bool aspas = false;
    for (qsizetype i = 0; i < registro.size(); ++i) {
        const char c = registro[i];
        if (aspas && c == '"' && i + 1 < registro.size() && registro[i + 1] == '"') {
            campo += '"';
            ++i;
        } else if (c == '"') {
            aspas = !aspas;
        } else if (c == ',' && !aspas) {
            campos.push_back(QString::fromUtf8(campo));
            campo.clear();
        } else {
            campo += c;
        }
    }
    campos.push_back(QString::fromUtf8(campo));
    ok = !aspas;
    return campos;
}

Manifesto::Manifesto(const QString& pasta) : caminho_(QDir(pasta).filePath(QStringLiteral("manifest.csv"))) {
    if (!existe(caminho_)) return;
    const auto arquivo = data::readBoundedFile(QFile::encodeName(caminho_).toStdString(), "manifesto do lote", kLimite);
    const auto lista = registros(QByteArray::fromStdString(arquivo.content));
    // Another program's CSV is not ours to carry on.
    if (lista.empty() || lista.front() != kCabecalho) return;
    for (size_t i = 1; i < lista.size(); ++i) {
        bool ok = false;
        const auto campos = camposCsv(lista[i], ok);
        if (!ok || campos.size() != 9) continue;
        const QString nome = campos[kColunaArquivo];
        // A row naming a file that is gone, or a path, describes nothing here.
        if (!nome.isEmpty() && (nome.contains(QLatin1Char('/')) || !existe(QDir(pasta).filePath(nome)))) continue;
        if (nome.isEmpty()) continue;
        anteriores_.push_back({lista[i], nome, campos[kColunaSha256]});
    }
}

void Manifesto::antesDeSubstituir(const std::vector<QString>& arquivos) {
    const auto antes = anteriores_.size();
    const auto sai = [&](const Registro& r) {
        return std::find(arquivos.begin(), arquivos.end(), r.arquivo) != arquivos.end();
    };
    for (const Registro& r : anteriores_)
        if (sai(r)) suspensos_.push_back(r);
    anteriores_.erase(std::remove_if(anteriores_.begin(), anteriores_.end(), sai), anteriores_.end());
    if (anteriores_.size() != antes) gravar();
}

QByteArray sha256DoArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!arquivo.open(QIODevice::ReadOnly) || !hash.addData(&arquivo))
        throw report::FileError(report::FileError::Action::Read, caminho, arquivo.errorString());
    return hash.result().toHex();
}

void Manifesto::restaurarIntactos() {
    bool voltou = false;
    for (const Registro& r : suspensos_) {
        try {
            if (QString::fromLatin1(sha256DoArquivo(QFileInfo(caminho_).dir().filePath(r.arquivo))) != r.sha256)
                continue;
        } catch (const report::FileError&) {
            continue;  // a file that cannot be read is not listed again
        }
        anteriores_.push_back(r);
        voltou = true;
    }
    suspensos_.clear();
    if (voltou) gravar();
}

void Manifesto::acrescentar(const std::vector<QString>& campos) {
    // The file of this row was replaced: its old row is gone for good.
    const QString arquivo = campos.size() > size_t(kColunaArquivo) ? campos[kColunaArquivo] : QString();
    suspensos_.erase(
        std::remove_if(suspensos_.begin(), suspensos_.end(), [&](const Registro& r) { return r.arquivo == arquivo; }),
        suspensos_.end());
    QByteArrayList linha;
    for (const QString& campo : campos) linha << campoCsv(campo);
    desta_.push_back(linha.join(','));
}

void Manifesto::gravar() const {
    QByteArray csv = kCabecalho + "\r\n";
    for (const QByteArray& linha : desta_) csv += linha + "\r\n";
    for (const Registro& r : anteriores_) csv += r.linha + "\r\n";
    report::OutputFile arquivo(caminho_);
    arquivo.open();
    arquivo.write(csv);
    arquivo.commit();
}

void Manifesto::concluir() { anteriores_.clear(); }

}  // namespace norva::r10ph
