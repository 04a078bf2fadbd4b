#include "reports/ph/DiaR10.h"

#include <stdexcept>

#include "reports/ph/U_RMapaRegistroPHV6.h"

namespace norva::reports::ph {

namespace {

std::optional<double> numero(const db::DataSet& ds, const char* campo)
{
    const db::Field& f = ds.fieldByName(campo);
    if (f.isNull())
        return std::nullopt;
    return f.asFloat();
}

std::optional<db::DateTime> dataHora(const db::DataSet& ds, const char* campo)
{
    const db::Field& f = ds.fieldByName(campo);
    if (f.isNull())
        return std::nullopt;
    return f.asDateTime();
}

std::string texto(const db::DataSet& ds, const char* campo)
{
    return ds.fieldByName(campo).asString();
}

// Rows of a totals dataset; the sum every row carries (QTDE_TOTAL).
int64_t lerTotais(db::DataSet& ds, std::vector<TotalR10>& linhas)
{
    int64_t total = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        linhas.push_back({texto(ds, "SITUACAO"), texto(ds, "STATUS"), ds.fieldByName("QUANTIDADE").asInteger()});
        total = ds.fieldByName("QTDE_TOTAL").asInteger();
    }
    return total;
}

std::vector<MeiaCarcacaR10> lerMeias(db::DataSet& itens)
{
    std::vector<MeiaCarcacaR10> meias;
    for (itens.first(); !itens.eof(); itens.next())
        meias.push_back({numero(itens, "LOTE"), numero(itens, "SEQUENCIAL"), numero(itens, "VALOR_PH"),
                         texto(itens, "BANDA"), texto(itens, "PROCEDENCIA"), texto(itens, "NUMERO_DIA"),
                         texto(itens, "STATUS"), texto(itens, "ANOMALIAS")});
    return meias;
}

// The legend's limits of this chamber, matured or not as the opening was.
std::vector<LimiteR10> lerLimites(db::DataSet& legenda)
{
    std::vector<LimiteR10> limites;
    for (legenda.first(); !legenda.eof(); legenda.next()) {
        const bool maturado = legenda.fieldByName("MATURACAO").asInteger() != 0;
        limites.push_back({texto(legenda, "DESCRICAO"),
                           numero(legenda, maturado ? "MINIMO_PH_MATURADO" : "MINIMO_PH"),
                           numero(legenda, maturado ? "LIMITE_PH_MATURADO" : "LIMITE_PH")});
    }
    return limites;
}

}  // namespace

DiaR10 lerDiaDoRelatorio(TF_RMapaRegistroPHV6& form)
{
    if (form.ultimaExecucao() != TF_RMapaRegistroPHV6::ResultadoExecucao::Gerado)
        throw std::logic_error("the day is read after a run that prepared the report");
    report::EventArgs args{form.ppRelatorio.design()};
    DiaR10 dia;
    auto& aberturas = form.cds_Relatorio;
    for (aberturas.first(); !aberturas.eof(); aberturas.next()) {
        AberturaR10 a;
        a.idAbertura = aberturas.fieldByName("ID_HISTORICO_ABERTURA_CAMARA").asFloat();
        a.idCamara = aberturas.fieldByName("ID_CAMARA").asFloat();
        a.camara = texto(aberturas, "DESCRICAO_CAMARA");
        a.abertura = dataHora(aberturas, "DATA_ABERTURA_CAMARA");
        a.fechamento = dataHora(aberturas, "DATA_FECHAMENTO_CAMARA");
        if (dia.aberturas.empty()) {
            dia.linha = texto(aberturas, "DESCRICAO_LINHA");
            dia.data = dataHora(aberturas, "DATA_ABATE");
        }
        a.meias = lerMeias(form.cds_RelatorioItem);
        // The same handlers the chamber's summary bands run: the same
        // statements with the same parameters, and the opening recorded
        // for the grand total as the printed report records it.
        form.ppSummaryBand5BeforePrint(args);
        a.total = lerTotais(form.CDS_Total, a.totais);
        form.ppSummaryBand2BeforePrint(args);
        a.limites = lerLimites(form.CDS_Legenda);
        dia.aberturas.push_back(std::move(a));
    }
    aberturas.first();
    form.ppSummaryBand1BeforePrint(args);
    dia.total = lerTotais(form.CDS_TotalGeral, dia.totalGeral);
    return dia;
}

}  // namespace norva::reports::ph
