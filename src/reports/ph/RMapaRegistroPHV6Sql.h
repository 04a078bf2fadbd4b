#pragma once

#include <string>
#include <vector>

#include <QString>

namespace norva::reports::ph::sql {

// The resource of one of the report's statements, by its query's name
// (":/reports/ph/sql/Q_Relatorio.sql"): each is a plain .sql file beside
// this code, compiled into the module, and read with kit::lerSql.
QString recurso(const char* consulta);

// The three searches' statements: the destination one whole, the lot and
// chamber ones as the fixed pieces between which the company code and the
// date are put (blanks at either end of a piece belong to it).
extern const char* const PesquisaDestino;
extern const char* const PesquisaLote[4];
extern const char* const PesquisaCamara[6];

// A stored text as the lines a query keeps.
std::vector<std::string> linhas(const char* texto);

}  // namespace norva::reports::ph::sql
