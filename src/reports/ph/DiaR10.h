#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db/DateTime.h"

namespace norva::db {
class DataSet;
}

namespace norva::reports::ph {

class TF_RMapaRegistroPHV6;

// One printed row of half carcasses, with the values the report shows.
struct MeiaCarcacaR10 {
    std::optional<double> lote, sequencial, ph;
    std::string banda, habilitacao, sisbov, conformePara, motivo;
    bool operator==(const MeiaCarcacaR10&) const = default;
};

// A status line of the totals, as the report prints it.
struct TotalR10 {
    std::string situacao;  // "Número de Carcaças Aprovadas:" / "... Reprovadas:"
    std::string status;
    int64_t quantidade = 0;
    bool operator==(const TotalR10&) const = default;
};

// A legend row of a chamber: the destination and its accepted pH range.
struct LimiteR10 {
    std::string descricao;
    std::optional<double> minimo, maximo;
    bool operator==(const LimiteR10&) const = default;
};

struct AberturaR10 {
    double idAbertura = 0, idCamara = 0;
    std::string camara;
    std::optional<db::DateTime> abertura, fechamento;
    std::vector<MeiaCarcacaR10> meias;
    std::vector<TotalR10> totais;
    int64_t total = 0;
    std::vector<LimiteR10> limites;
    bool operator==(const AberturaR10&) const = default;
};

// The day the report printed, in the report's order.
struct DiaR10 {
    std::string linha;
    std::optional<db::DateTime> data;
    std::vector<AberturaR10> aberturas;
    std::vector<TotalR10> totalGeral;
    int64_t total = 0;
    bool operator==(const DiaR10&) const = default;
};

// The totals and legends the report's summary bands read while the pages
// were laid out, by opening. A writer of the same day takes them from here
// instead of sending the same statements again; a run that laid out no
// pages (or a design without those bands) leaves them empty.
class ResumosLidos {
public:
    struct Totais {
        std::vector<TotalR10> linhas;
        int64_t total = 0;
    };

    void esquecer();
    // Each reads the dataset its band has just opened and leaves it on its
    // first row, where the band's own reading starts.
    void guardarTotais(double abertura, db::DataSet& totais);
    void guardarLimites(double abertura, db::DataSet& legenda);
    void guardarTotalGeral(db::DataSet& totais);

    const Totais* totaisDaAbertura(double abertura) const;
    const std::vector<LimiteR10>* limitesDaAbertura(double abertura) const;
    const std::optional<Totais>& totalGeral() const { return totalGeral_; }

private:
    std::map<double, Totais> totais_;
    std::map<double, std::vector<LimiteR10>> limites_;
    std::optional<Totais> totalGeral_;
};

// Reads the day of the form's last run from the form's own datasets and the
// summaries its report read, so every count is the one the printed report
// shows. A summary the run did not read (no pages were laid out) is read now
// through the handlers the report calls for each chamber and for the closing
// summary. The run must have prepared the data (executarParaArquivo
// answered Gerado).
DiaR10 lerDiaDoRelatorio(TF_RMapaRegistroPHV6& form);

}  // namespace norva::reports::ph
