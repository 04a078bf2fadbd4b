#include "TodasAsLinhas.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>

#include "PlanilhaR10.h"
#include "forms/MessageBox.h"
#include "report/DesignJson.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"
#include "reports/kit/LookupComboBox.h"
#include "reports/ph/DiaR10.h"
#include "reports/ph/U_RMapaRegistroPHV6.h"

namespace norva::r10ph {

namespace {

using reports::ph::SaidaArquivo;
using reports::ph::TF_RMapaRegistroPHV6;

struct LinhaOferecida {
    double id = 0;
    std::string codigo, descricao;
};

// A row of manifest.csv: a line without openings has zero counts and no file.
struct LinhaDoManifesto {
    std::string linha, descricao, data;
    size_t aberturas = 0, meias = 0;
    int64_t total = 0;
    std::optional<size_t> paginas;
    QString arquivo;
    QByteArray sha256;
};

std::vector<LinhaOferecida> linhasOferecidas(TF_RMapaRegistroPHV6& form) {
    std::vector<LinhaOferecida> linhas;
    auto& ds = form.cds_LinhaProducao;
    for (ds.first(); !ds.eof(); ds.next())
        linhas.push_back({ds.fieldByName("ID_LINHA_PRODUCAO").asFloat(), ds.fieldByName("ID_LINHA_PRODUCAO").asString(),
                          ds.fieldByName("DESCRICAO").asString()});
    return linhas;
}

QByteArray sha256DoArquivo(const QString& caminho) {
    QFile arquivo(caminho);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!arquivo.open(QIODevice::ReadOnly) || !hash.addData(&arquivo))
        throw report::FileError(report::FileError::Action::Read, caminho, arquivo.errorString());
    return hash.result().toHex();
}

// The form as the batch wants it for one line: the whole day, no filter.
void prepararLinha(TF_RMapaRegistroPHV6& form, const LinhaOferecida& linha, db::DateTime data, int assinatura) {
    if (!form.escolherLinha(linha.id))
        throw std::runtime_error("a linha " + linha.codigo + " deixou de estar entre as oferecidas");
    form.DBLookupComboBoxLinhaCloseUp(form.DBLookupComboBoxLinha);
    form.setDataAbate(data);
    form.setRgSituacaoItemIndex(2);
    form.setRgAssinaturaItemIndex(assinatura);
    for (QPlainTextEdit* memo : {form.edtDestinos, form.edtLote, form.edtCamara}) memo->clear();
    form.edtDestinosExit(form.edtDestinos);
    form.edtLoteExit(form.edtLote);
    form.edtCamaraExit(form.edtCamara);
}

// CSV as RFC 4180: a field with a comma, a quote or a line break goes in
// quotes, its quotes doubled.
QByteArray campoCsv(const QString& texto) {
    QByteArray bytes = texto.toUtf8();
    if (!bytes.contains(',') && !bytes.contains('"') && !bytes.contains('\n') && !bytes.contains('\r')) return bytes;
    bytes.replace("\"", "\"\"");
    return '"' + bytes + '"';
}

void gravarManifesto(const QString& pasta, const std::vector<LinhaDoManifesto>& linhas) {
    QByteArray csv = "linha,descricao,data,aberturas,meias_carcacas,total_geral,paginas,arquivo,sha256\r\n";
    for (const LinhaDoManifesto& l : linhas) {
        const QStringList campos{QString::fromStdString(l.linha),
                                 QString::fromStdString(l.descricao),
                                 QString::fromStdString(l.data),
                                 QString::number(l.aberturas),
                                 QString::number(l.meias),
                                 QString::number(l.total),
                                 l.paginas ? QString::number(*l.paginas) : QString(),
                                 l.arquivo,
                                 QString::fromLatin1(l.sha256)};
        QByteArrayList linha;
        for (const QString& campo : campos) linha << campoCsv(campo);
        csv += linha.join(',') + "\r\n";
    }
    report::OutputFile arquivo(QDir(pasta).filePath(QStringLiteral("manifest.csv")));
    arquivo.open();
    arquivo.write(csv);
    arquivo.commit();
}

// "2026-12-10" for the manifest, "20261210" for file names.
std::string dataIso(db::DateTime data) {
    int a, m, d, h, mi, s, ms;
    data.toParts(a, m, d, h, mi, s, ms);
    char texto[16];
    std::snprintf(texto, sizeof texto, "%04d-%02d-%02d", a, m, d);
    return texto;
}

class Lote {
public:
    Lote(TF_RMapaRegistroPHV6& form, const R10Options& options, db::DateTime data)
        : form_(form), options_(options), data_(data), pasta_(QString::fromStdString(options.outDir)) {}

    // The line's files and rows; true when it had openings.
    bool emitir(const LinhaOferecida& linha) {
        prepararLinha(form_, linha, data_, options_.assinatura);
        std::string iso = dataIso(data_);
        std::string compacta = iso;
        compacta.erase(std::remove(compacta.begin(), compacta.end(), '-'), compacta.end());
        const QString base = QDir(pasta_).filePath(QString::fromStdString("R10-" + linha.codigo + "-" + compacta));
        LinhaDoManifesto row;
        row.linha = linha.codigo;
        row.descricao = linha.descricao;
        row.data = iso;
        const SaidaArquivo saida = options_.formatPdf ? SaidaArquivo{SaidaArquivo::Tipo::Pdf, base + ".pdf"}
                                                      : SaidaArquivo{SaidaArquivo::Tipo::Dados, {}};
        if (form_.executarParaArquivo(saida) == TF_RMapaRegistroPHV6::ResultadoExecucao::SemMapeamento) {
            linhas_.push_back(row);
            return false;
        }
        const auto dia = reports::ph::lerDiaDoRelatorio(form_);
        row.aberturas = dia.aberturas.size();
        for (const auto& a : dia.aberturas) row.meias += a.meias.size();
        row.total = dia.total;
        if (options_.formatPdf) {
            row.paginas = form_.ppRelatorio.document().pages.size();
            anotar(row, base + ".pdf");
        }
        if (options_.formatXlsx) {
            gravarPlanilha(dia, base + ".xlsx");
            anotar(row, base + ".xlsx");
        }
        return true;
    }

    const std::vector<LinhaDoManifesto>& linhas() const { return linhas_; }

private:
    void anotar(LinhaDoManifesto row, const QString& caminho) {
        row.arquivo = QFileInfo(caminho).fileName();
        row.sha256 = sha256DoArquivo(caminho);
        linhas_.push_back(std::move(row));
    }

    TF_RMapaRegistroPHV6& form_;
    const R10Options& options_;
    db::DateTime data_;
    QString pasta_;
    std::vector<LinhaDoManifesto> linhas_;
};

void progresso(size_t atual, size_t total, const LinhaOferecida& linha, const char* texto) {
    if (isatty(STDERR_FILENO))
        std::fprintf(stderr, "r10ph: linha %s - %s (%zu de %zu): %s\n", linha.codigo.c_str(), linha.descricao.c_str(),
                     atual, total, texto);
}

}  // namespace

int emitirTodasAsLinhas(TF_RMapaRegistroPHV6& form, const R10Options& options) {
    db::DateTime data;
    if (!db::DateTime::parseDateText(options.data, data))
        throw std::runtime_error("--data: '" + options.data + "' não é uma data dd/mm/aaaa");
    data = data.datePart();
    const QString pasta = QString::fromStdString(options.outDir);
    if (!QDir().mkpath(pasta))
        throw report::FileError(report::FileError::Action::CreateFolder, pasta,
                                QString::fromLocal8Bit(std::strerror(errno)));
    if (!options.design.empty()) form.ppRelatorio.setDesign(report::loadDesign(QString::fromStdString(options.design)));
    // An empty line is a row of the manifest, not a message for each line.
    forms::setMessageHook([](const QString& texto, forms::MessageIcon icone) {
        if (icone != forms::MessageIcon::Information) std::fprintf(stderr, "r10ph: %s\n", texto.toStdString().c_str());
    });

    const auto linhas = linhasOferecidas(form);
    Lote lote(form, options, data);
    bool algumaComDados = false;
    try {
        for (size_t i = 0; i < linhas.size(); ++i) {
            const bool comDados = lote.emitir(linhas[i]);
            algumaComDados = algumaComDados || comDados;
            progresso(i + 1, linhas.size(), linhas[i], comDados ? "gravada" : "sem aberturas na data");
        }
    } catch (...) {
        try {
            gravarManifesto(pasta, lote.linhas());
        } catch (...) {}
        throw;
    }
    gravarManifesto(pasta, lote.linhas());
    return algumaComDados ? kSaidaGravada : kSaidaSemDados;
}

}  // namespace norva::r10ph
