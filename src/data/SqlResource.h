#pragma once

#include <string>
#include <vector>

#include <QString>

namespace norva::data {

// A statement stored as a plain .sql file compiled into the module by the
// layer that sends it, as the lines a query keeps: split at each line end,
// nothing else changed (a file is stored without a final line end, as the
// server receives it).
// Throws std::runtime_error naming the resource when the module lacks it.
std::vector<std::string> lerSql(const QString& recurso);

// The same text as one string with '\n' between its lines.
std::string textoSql(const QString& recurso);

// The resource of one of the data module's statements, by its name
// (":/data/sql/SetEmpresa.sql"): each is a plain .sql file in sql/ beside
// this code.
QString recursoDados(const char* nome);

}  // namespace norva::data
