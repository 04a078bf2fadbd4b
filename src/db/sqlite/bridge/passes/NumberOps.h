#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// How NUMBER expressions are written so that they follow Oracle's decimal
// arithmetic (see NumberStorage.h for the stored forms). Values known to be
// 64-bit integers keep SQLite's own operators; values that may hold a
// fraction or more digits go through the exact ORA_* functions.

// A numeric literal as written in the statement.
BoundPtr numberLiteral(const std::string& text);

// a op b for + - * / of two numbers (both already converted to NUMBER).
BoundPtr numberArithmetic(const std::string& op, BoundPtr a, BoundPtr b);
BoundPtr numberNegation(BoundPtr a);

// A comparison of two numbers: = and <> stay plain (each value has a single
// stored form), ordering goes through ORA_CMP unless both sides are sure to
// be INTEGER or REAL.
BoundPtr numberComparison(const std::string& op, BoundPtr a, BoundPtr b);

// A number of days added to or taken from a date: dates are doubles in
// SQLite, so a number that may be long is turned into one.
BoundPtr numberAsDays(BoundPtr n);

// a [NOT] BETWEEN lo AND hi of three numbers, by the same rule.
BoundPtr numberBetween(BoundPtr a, BoundPtr lo, BoundPtr hi, bool negated);

// A NUMBER that may be stored as a long number (BLOB text), which SQLite
// alone would neither order nor compare by value.
bool mayBeLongNumber(const OraType& type);

// A sort key (ORDER BY or OVER) through ORA_NUM_KEY when it may be long.
BoundPtr numberSortKey(BoundPtr key);

// The function an aggregate is written with: SUM of values that may hold a
// fraction and every AVG use the exact ORA_SUM / ORA_AVG; MIN and MAX of
// numbers that may be too long for a double ORA_MIN / ORA_MAX.
std::string aggregateFunction(std::string_view oracleName, std::string_view sqliteName,
                              const std::vector<BoundPtr>& args);

// The type of SUM over whole numbers of type `arg`: 64-bit integers sum to
// one (SQLite's SUM), wider ones to a whole NUMBER that may be long.
OraType wholeSumType(const OraType& arg);

}  // namespace norva::db::sqlite::bridge
