#include "reports/ph/DiaR10.h"

#include <stdexcept>

#include "reports/ph/U_RMapaRegistroPHV6.h"

namespace norva::reports::ph {

namespace {

std::optional<double> numero(const db::DataSet& ds, const char* campo) {
    const db::Field& f = ds.fieldByName(campo);
    if (f.isNull()) return std::nullopt;
    return f.asFloat();
}

std::optional<db::DateTime> dataHora(const db::DataSet& ds, const char* campo) {
    const db::Field& f = ds.fieldByName(campo);
    if (f.isNull()) return std::nullopt;
    return f.asDateTime();
}

std::string texto(const db::DataSet& ds, const char* campo) { return ds.fieldByName(campo).asString(); }

// Rows of a totals dataset; the sum every row carries (QTDE_TOTAL).
int64_t lerTotais(db::DataSet& ds, std::vector<TotalR10>& linhas) {
    int64_t total = 0;
    for (ds.first(); !ds.eof(); ds.next()) {
        linhas.push_back({texto(ds, "SITUACAO"), texto(ds, "STATUS"), ds.fieldByName("QUANTIDADE").asInteger()});
        total = ds.fieldByName("QTDE_TOTAL").asInteger();
    }
    return total;
}

std::vector<MeiaCarcacaR10> lerMeias(db::DataSet& itens) {
    std::vector<MeiaCarcacaR10> meias;
    for (itens.first(); !itens.eof(); itens.next())
        meias.push_back({numero(itens, "LOTE"), numero(itens, "SEQUENCIAL"), numero(itens, "VALOR_PH"),
                         texto(itens, "BANDA"), texto(itens, "PROCEDENCIA"), texto(itens, "NUMERO_DIA"),
                         texto(itens, "STATUS"), texto(itens, "ANOMALIAS")});
    return meias;
}

// The legend's limits of this chamber, matured or not as the opening was.
std::vector<LimiteR10> lerLimites(db::DataSet& legenda) {
    std::vector<LimiteR10> limites;
    for (legenda.first(); !legenda.eof(); legenda.next()) {
        const bool maturado = legenda.fieldByName("MATURACAO").asInteger() != 0;
        limites.push_back({texto(legenda, "DESCRICAO"), numero(legenda, maturado ? "MINIMO_PH_MATURADO" : "MINIMO_PH"),
                           numero(legenda, maturado ? "LIMITE_PH_MATURADO" : "LIMITE_PH")});
    }
    return limites;
}

}  // namespace

void ResumosLidos::esquecer() {
    totais_.clear();
    limites_.clear();
    totalGeral_.reset();
}

void ResumosLidos::guardarTotais(double abertura, db::DataSet& totais) {
    Totais lidos;
    lidos.total = lerTotais(totais, lidos.linhas);
    totais.first();
    totais_[abertura] = std::move(lidos);
}

void ResumosLidos::guardarLimites(double abertura, db::DataSet& legenda) {
    limites_[abertura] = lerLimites(legenda);
    legenda.first();
}

void ResumosLidos::guardarTotalGeral(db::DataSet& totais) {
    Totais lidos;
    lidos.total = lerTotais(totais, lidos.linhas);
    totais.first();
    totalGeral_ = std::move(lidos);
}

const ResumosLidos::Totais* ResumosLidos::totaisDaAbertura(double abertura) const {
    const auto it = totais_.find(abertura);
    return it == totais_.end() ? nullptr : &it->second;
}

const std::vector<LimiteR10>* ResumosLidos::limitesDaAbertura(double abertura) const {
    const auto it = limites_.find(abertura);
    return it == limites_.end() ? nullptr : &it->second;
}

namespace {

// The opening's summaries as the report read them, or read now through the
// same handlers its summary bands run: the same statements with the same
// parameters, and the opening recorded for the grand total as the printed
// report records it.
void lerResumos(TF_RMapaRegistroPHV6& form, report::EventArgs& args, AberturaR10& a) {
    const ResumosLidos& lidos = form.resumosLidos();
    if (!lidos.totaisDaAbertura(a.idAbertura)) form.ppSummaryBand5BeforePrint(args);
    const ResumosLidos::Totais& totais = *lidos.totaisDaAbertura(a.idAbertura);
    a.totais = totais.linhas;
    a.total = totais.total;
    if (!lidos.limitesDaAbertura(a.idAbertura)) form.ppSummaryBand2BeforePrint(args);
    a.limites = *lidos.limitesDaAbertura(a.idAbertura);
}

}  // namespace

DiaR10 lerDiaDoRelatorio(TF_RMapaRegistroPHV6& form) {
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
        lerResumos(form, args, a);
        dia.aberturas.push_back(std::move(a));
    }
    aberturas.first();
    if (!form.resumosLidos().totalGeral()) form.ppSummaryBand1BeforePrint(args);
    const ResumosLidos::Totais& geral = *form.resumosLidos().totalGeral();
    dia.totalGeral = geral.linhas;
    dia.total = geral.total;
    return dia;
}

}  // namespace norva::reports::ph
