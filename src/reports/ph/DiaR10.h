#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "db/DateTime.h"

namespace norva::reports::ph {

class TF_RMapaRegistroPHV6;

// One printed row of half carcasses, with the values the report shows.
struct MeiaCarcacaR10 {
    std::optional<double> lote, sequencial, ph;
    std::string banda, habilitacao, sisbov, conformePara, motivo;
};

// A status line of the totals, as the report prints it.
struct TotalR10 {
    std::string situacao;  // "Número de Carcaças Aprovadas:" / "... Reprovadas:"
    std::string status;
    int64_t quantidade = 0;
};

// A legend row of a chamber: the destination and its accepted pH range.
struct LimiteR10 {
    std::string descricao;
    std::optional<double> minimo, maximo;
};

struct AberturaR10 {
    double idAbertura = 0, idCamara = 0;
    std::string camara;
    std::optional<db::DateTime> abertura, fechamento;
    std::vector<MeiaCarcacaR10> meias;
    std::vector<TotalR10> totais;
    int64_t total = 0;
    std::vector<LimiteR10> limites;
};

// The day the report printed, in the report's order.
struct DiaR10 {
    std::string linha;
    std::optional<db::DateTime> data;
    std::vector<AberturaR10> aberturas;
    std::vector<TotalR10> totalGeral;
    int64_t total = 0;
};

// Reads the day of the form's last run through the form's own datasets and
// the handlers its report calls for each chamber and for the closing
// summary, so every count is the one the printed report shows. The run
// must have prepared the data (executarParaArquivo answered Gerado).
DiaR10 lerDiaDoRelatorio(TF_RMapaRegistroPHV6& form);

}  // namespace norva::reports::ph
