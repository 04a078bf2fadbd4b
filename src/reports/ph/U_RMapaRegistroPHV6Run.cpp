// The report run: from a press of Visualiza or Imprime to the pages on the
// screen, the printer or a file, and the data the band handlers ask for.

#include <algorithm>
#include <memory>
#include <stdexcept>

#include <QDir>
#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QToolButton>

#include "data/U_NORVA7.h"
#include "db/DbError.h"
#include "forms/MessageBox.h"
#include "forms/U_Preview7.h"
#include "report/DesignJson.h"
#include "report/Output.h"
#include "reports/ph/ListaIn.h"
#include "reports/ph/RMapaRegistroPHV6Sql.h"
#include "reports/ph/U_RMapaRegistroPHV6.h"

namespace norva::reports::ph {

namespace {

const char* const kDesenho = ":/reports/ph/RMapaRegistroPHV6.json";

// Rows per statement when keyed lists are filled in bulk: well inside the
// server's limits on binds and statement length.
constexpr std::size_t kLinhasPorInsert = 200;

bool temDesenho(const report::Design& design)
{
    return design.titleBand || design.pageHeader || design.detail || design.summary || design.pageFooter
        || !design.groups.empty();
}

}  // namespace

void TF_RMapaRegistroPHV6::B_VisualizaClick(QObject* Sender)
{
    TCF_Print_Form7::B_VisualizaClick(Sender);
    ultimaExecucao_ = ResultadoExecucao::NenhumaExecucao;
    // A new run may see other filters and other data: what the last one
    // gathered for the anomaly lists is not reused.
    coleta_.reset();
    anomaliasGravadas_ = false;

    data::LimparClausulaIn(8);
    aberturasRegistradas_.clear();
    MontarFiltroCamara();
    MontarFiltroLote();
    MontarFiltroProcedencia();

    cds_Relatorio.close();
    ligarParametrosDaExecucao(Q_Relatorio, true, true);
    cds_Relatorio.open();
    if (cds_Relatorio.isEmpty()) {
        ultimaExecucao_ = ResultadoExecucao::SemMapeamento;
        forms::showMessage(QStringLiteral("Nenhum Mapeamento Encontrado Nesta Data! "),
                           forms::MessageIcon::Information);
        return;
    }
    PrepararItens();

    if (Sender == B_Visualiza())
        visualizar();
    else
        imprimir();
    ultimaExecucao_ = ResultadoExecucao::Gerado;
}

void TF_RMapaRegistroPHV6::ligarParametrosDaExecucao(db::Query& query, bool comLinhaEData, bool comFiltroCamara)
{
    if (comLinhaEData) {
        // An empty line box or date field matches no opening: the run then
        // ends with the empty-day message instead of a conversion error.
        if (const auto linha = linhaEscolhida())
            query.setAsFloat("ID_LINHA_PRODUCAO", *linha);
        else
            query.setNull("ID_LINHA_PRODUCAO");
        if (const auto data = dataAbate())
            query.setAsDate("DATA_ABATE", *data);
        else
            query.setNull("DATA_ABATE");
    }
    query.setAsInteger("SITUACAO", rgSituacaoItemIndex());
    query.setAsInteger("FILTRARPROCEDENCIA", filtrarProcedencia);
    query.setAsInteger("FILTRARLOTE", filtrarLote);
    if (comFiltroCamara)
        query.setAsInteger("FILTRARCAMARA", filtrarCamara);
}

void TF_RMapaRegistroPHV6::PrepararItens()
{
    std::vector<std::string> camaras;
    std::vector<std::string> aberturas;
    for (; !cds_Relatorio.eof(); cds_Relatorio.next()) {
        camaras.push_back(std::to_string(cds_Relatorio.fieldByName("ID_CAMARA").asInteger()));
        aberturas.push_back(std::to_string(cds_Relatorio.fieldByName("ID_HISTORICO_ABERTURA_CAMARA").asInteger()));
    }
    cds_Relatorio.first();

    cds_RelatorioItem.close();
    cds_RelatorioItem.setMasterSource(&DS_Relatorio);
    cds_RelatorioItem.setIndexFieldNames("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA;SEQUENCIAL;BANDA");
    cds_RelatorioItem.setMasterFields("ID_HISTORICO_ABERTURA_CAMARA;ID_CAMARA");

    // Always from the stored text, so each run lists its own openings.
    std::string texto = trocarPorListaIn(sql::Q_RelatorioItem, " = :Id_Historico_Abertura_Camara", aberturas,
                                         limiteListaIn_);
    texto = trocarPorListaIn(texto, " = :id_camara", camaras, limiteListaIn_);
    Q_RelatorioItem.setText(texto);
    Q_RelatorioItem.setAsInteger("SITUACAO", rgSituacaoItemIndex());
    Q_RelatorioItem.setAsInteger("FILTRARPROCEDENCIA", filtrarProcedencia);
    Q_RelatorioItem.setAsInteger("FILTRARLOTE", filtrarLote);
    cds_RelatorioItem.open();
}

// --- Anomaly lists ---------------------------------------------------------------

void TF_RMapaRegistroPHV6::CarregarAnomalias()
{
    // Every call leaves the same lists (the whole run's codes) and nothing
    // else writes keys 5 and 6 during a run, so once written they stand.
    if (anomaliasGravadas_) return;
    data::LimparClausulaIn(5);
    data::LimparClausulaIn(6);
    // The anomaly query depends only on the run's parameters, so it is read
    // once per run; every later call only writes the lists again.
    if (!coleta_)
        coletarAnomalias();

    std::vector<std::pair<std::string, int>> siglas;
    for (const std::string& sigla : coleta_->siglas())
        siglas.emplace_back(sigla, 1);
    inserirEmLotes(5, siglas);

    try {
        inserirEmLotes(6, coleta_->codigos());
    } catch (const db::DbError&) {
        // A code the list refuses must not cost the others their place:
        // start the list again, one code at a time, skipping the refused.
        data::LimparClausulaIn(6);
        for (const auto& [codigo, vezes] : coleta_->codigos()) {
            try {
                InserirClausulaQuantidade(6, codigo, vezes);
            } catch (const db::DbError&) {
            }
        }
    }
    anomaliasGravadas_ = true;
}

void TF_RMapaRegistroPHV6::coletarAnomalias()
{
    Q_Anomalias.close();
    ligarParametrosDaExecucao(Q_Anomalias, true, true);
    Q_Anomalias.open();
    Q_Anomalias.first();
    ColetaAnomalias coleta;
    db::Field& sigla = Q_Anomalias.fieldByName("SIGLA");
    db::Field& anomalias = Q_Anomalias.fieldByName("ANOMALIAS");
    for (; !Q_Anomalias.eof(); Q_Anomalias.next()) {
        coleta.adicionarSigla(sigla.asString());
        if (!anomalias.isNull())
            coleta.adicionarAnomalias(anomalias.asString());
    }
    coleta_ = std::move(coleta);
}

void TF_RMapaRegistroPHV6::inserirEmLotes(int chave, const std::vector<std::pair<std::string, int>>& linhas)
{
    // Each row carries the count of its text, so a reader that adds up
    // NUMERO per text sees the same totals as with one row per occurrence.
    for (std::size_t de = 0; de < linhas.size(); de += kLinhasPorInsert) {
        const std::size_t ate = std::min(linhas.size(), de + kLinhasPorInsert);
        std::vector<std::string> texto{"INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)"};
        for (std::size_t i = de; i < ate; ++i)
            texto.push_back(std::string(i == de ? "SELECT " : "UNION ALL SELECT ") + std::to_string(chave) + ", :C"
                            + std::to_string(i - de) + ", " + std::to_string(linhas[i].second) + " FROM DUAL");
        db::Query query(&data::mainConnection());
        query.setSql(texto);
        for (std::size_t i = de; i < ate; ++i)
            query.setAsString("C" + std::to_string(i - de), linhas[i].first);
        query.execSQL();
    }
}

void TF_RMapaRegistroPHV6::InserirClausulaQuantidade(int Chave, const std::string& Texto, double Quantidade)
{
    db::Query query(&data::mainConnection());
    query.setSql({"INSERT INTO NORVA.CLAUSULA_IN ( CHAVE , CARACTER, NUMERO)", "VALUES ( :CHAVE , :HABILITACAO, :QTDE )"});
    query.setAsInteger("CHAVE", Chave);
    query.setAsString("HABILITACAO", Texto);
    query.setAsFloat("QTDE", Quantidade);
    query.execSQL();
}

// --- Output ----------------------------------------------------------------------

void TF_RMapaRegistroPHV6::prepararRelatorio()
{
    if (!temDesenho(ppRelatorio.design()) && QFile::exists(QString::fromLatin1(kDesenho)))
        ppRelatorio.setDesign(report::loadDesign(QString::fromLatin1(kDesenho)));
    if (!temDesenho(ppRelatorio.design()))
        throw std::runtime_error("O desenho do relatório R10 não está disponível neste módulo.");
    if (!handlersLigados_) {
        bindReportHandlers(ppRelatorio.handlers());
        handlersLigados_ = true;
    }
}

const report::Document& TF_RMapaRegistroPHV6::gerarDocumento()
{
    prepararRelatorio();
    return ppRelatorio.generate();
}

void TF_RMapaRegistroPHV6::visualizar()
{
    ppRelatorio.setDeviceType(report::Report::Device::Screen);
    prepararRelatorio();
    // Released as soon as the preview returns (also by an exception): it
    // shows this form's report, which must outlive it.
    auto janela = std::make_unique<forms::TCF_Preview7>(this);
    preview_ = janela.get();
    janela->Execute(ppRelatorio);
}

void TF_RMapaRegistroPHV6::imprimir()
{
    ppRelatorio.setDeviceType(report::Report::Device::Printer);
    prepararRelatorio();
    gravarSaida(saidaArquivo_ ? *saidaArquivo_ : SaidaArquivo{SaidaArquivo::Tipo::Impressora, {}});
}

void TF_RMapaRegistroPHV6::gravarSaida(const SaidaArquivo& saida)
{
    if (saida.tipo == SaidaArquivo::Tipo::Dados)
        return;
    if (saida.tipo == SaidaArquivo::Tipo::Impressora) {
        QPrinter impressora;
        if (!saida.destino.isEmpty())
            impressora.setPrinterName(saida.destino);
        if (!impressora.isValid() || impressora.printerName().isEmpty())
            throw std::runtime_error(saida.destino.isEmpty()
                                         ? std::string("Nenhuma impressora disponível para imprimir o relatório.")
                                         : "Impressora não encontrada: " + saida.destino.toStdString());
        ppRelatorio.print(impressora);
        return;
    }
    const report::Document& documento = gerarDocumento();
    switch (saida.tipo) {
    case SaidaArquivo::Tipo::Pdf:
        report::writePdf(documento, saida.destino, ppRelatorio.measurer());
        break;
    case SaidaArquivo::Tipo::Png:
        if (!QDir().mkpath(saida.destino))
            throw std::runtime_error("Não foi possível criar a pasta " + saida.destino.toStdString());
        report::writePngPages(documento, QDir(saida.destino).filePath(QStringLiteral("R10")), 150,
                              ppRelatorio.measurer());
        break;
    case SaidaArquivo::Tipo::Arquivo:
        report::writeArchive(documento, saida.destino);
        break;
    case SaidaArquivo::Tipo::Impressora:
    case SaidaArquivo::Tipo::Dados:
        break;
    }
}

TF_RMapaRegistroPHV6::ResultadoExecucao TF_RMapaRegistroPHV6::executarParaArquivo(const SaidaArquivo& saida)
{
    saidaArquivo_ = saida;
    struct Restaurar {
        std::optional<SaidaArquivo>& saida;
        ~Restaurar() { saida.reset(); }
    } restaurar{saidaArquivo_};
    B_VisualizaClick(B_Imprime());
    return ultimaExecucao_;
}

void TF_RMapaRegistroPHV6::setProgresso(std::function<void(int atual, int total)> progresso)
{
    ppBDEPipeline1.setOnMove(std::move(progresso));
}

}  // namespace norva::reports::ph
