#pragma once

#include <string>
#include <vector>

namespace norva::reports::ph::sql {

// The report form's statements, as stored with the form.
extern const char* const Q_LinhaProducao;
extern const char* const Q_Relatorio;
extern const char* const Q_RelatorioItem;
extern const char* const Q_Lotes;
extern const char* const Q_Total;
extern const char* const Q_Legenda;
extern const char* const qLegendaAnomalias;
extern const char* const Q_Anomalias;
extern const char* const Q_TotalGeral;

// The three searches' statements: the destination one whole, the lot and
// chamber ones as the fixed pieces between which the company code and the
// date are put (blanks at either end of a piece belong to it).
extern const char* const PesquisaDestino;
extern const char* const PesquisaLote[4];
extern const char* const PesquisaCamara[6];

// A stored text as the lines a query keeps.
std::vector<std::string> linhas(const char* texto);

}  // namespace norva::reports::ph::sql
