#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace norva::db {

// Names of columns, params and settings are ASCII; comparing them ignores
// letter case, as the database does for unquoted names.
bool equalsIgnoreCase(std::string_view a, std::string_view b);
bool startsWithIgnoreCase(std::string_view text, std::string_view prefix);
std::string toUpperAscii(std::string_view text);
// Upper case for ASCII and for the accented letters of Latin-1 (UTF-8
// encoded), so "ação" and "AÇÃO" match when case is ignored.
std::string foldCase(std::string_view text);
// foldCase with the accents of Latin-1 letters removed: the primary level of
// an alphabetical order where "Ásia" sorts before "China".
std::string collationKey(std::string_view text);
// "A;B; C" -> {"A", "B", "C"}; empty items are dropped.
std::vector<std::string> splitFieldNames(std::string_view names);

}  // namespace norva::db
