#pragma once

#include <optional>
#include <string>
#include <vector>

#include "db/Variant.h"

struct sqlite3_stmt;

namespace norva::hostdb::detail {

// Reading the arguments of a host routine as Oracle would: text where a
// number is expected must hold a number (ORA-01722), text where a date is
// expected must be a date in the session's format (ORA-01858).
std::optional<double> numberArg(const std::vector<db::Variant>& args, size_t index);
std::optional<double> dateArg(const std::vector<db::Variant>& args, size_t index);
std::optional<std::string> textArg(const std::vector<db::Variant>& args, size_t index);

// Binds a number the way the tables store it: whole numbers as integers so
// they meet the integer keys through the indexes.
void bindNumber(sqlite3_stmt* stmt, int index, double value);
void bindText(sqlite3_stmt* stmt, int index, const std::string& value);

// Steps stmt to its end and joins column 0 of the rows with separator;
// NULL (a null Variant) when there is no row, as Oracle has no empty text.
db::Variant joinColumn(sqlite3_stmt* stmt, const std::string& separator);
// Column 0 of the first row as text, or NULL.
db::Variant firstText(sqlite3_stmt* stmt);

}  // namespace norva::hostdb::detail
