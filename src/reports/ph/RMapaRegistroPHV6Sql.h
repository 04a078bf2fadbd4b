#pragma once

#include <string>

#include <QString>

namespace norva::reports::ph::sql {

// The resource of one of the report's statements, by its query's name
// (":/reports/ph/sql/Q_Relatorio.sql"): each is a plain .sql file beside
// this code, compiled into the module, and read with kit::lerSql.
QString recurso(const char* consulta);

// One of the three searches' statements ("PesquisaDestino", "PesquisaLote",
// "PesquisaCamara") with the company code and the date, as the literal texts
// given, in place of :CODIGO_EMPRESA and :DATA_ABATE where the file has them.
std::string pesquisa(const char* consulta, const std::string& empresa, const std::string& data);

}  // namespace norva::reports::ph::sql
