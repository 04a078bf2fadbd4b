#pragma once

#include <sqlite3.h>

#include <optional>
#include <string>

#include "db/sqlite/oracle/numbers/OraDecimal.h"

namespace norva::db::sqlite {

// How a NUMBER lives in SQLite. Every value has one form, so equal numbers
// are equal to SQLite too (=, IN, DISTINCT, GROUP BY stay plain SQLite):
// - a whole number that fits 64 bits: INTEGER, SQLite's own fast arithmetic;
// - up to 15 significant digits: REAL, the double nearest the decimal, which
//   reads back as that decimal (and sorts with the integers);
// - anything longer: a BLOB holding the exact decimal, which SQLite's numeric
//   column affinity leaves alone. Ordering comparisons, MIN and MAX of such
//   values go through the ORA_* functions; SQLite's own ORDER BY still puts
//   them after every INTEGER and REAL.
void resultDecimal(sqlite3_context* ctx, const Decimal& value);
void bindDecimal(sqlite3_stmt* stmt, int index, const Decimal& value);

// A SQLite value holding a NUMBER too long for a double.
bool isLongNumber(sqlite3_value* value);
// The exact decimal of INTEGER, REAL and long-number values; nullopt for
// text, other BLOBs and NULL.
std::optional<Decimal> storedDecimal(sqlite3_value* value);

}  // namespace norva::db::sqlite
