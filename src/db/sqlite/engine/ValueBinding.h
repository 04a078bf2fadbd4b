#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "db/DataType.h"
#include "db/Driver.h"
#include "db/Variant.h"
#include "db/sqlite/Bridge.h"

namespace norva::db::sqlite {

// Binds ?1..?N of `stmt` from `params` by the bind names the translation
// gives for them (case-insensitive). A name with no param raises ORA-01008.
// Oracle has no empty string, so '' is bound as NULL; a date-time as REAL
// days; whole numbers as INTEGER, others as REAL.
void bindParams(sqlite3_stmt* stmt, const std::vector<std::string>& names, const std::vector<Param>& params);
void bindVariant(sqlite3_stmt* stmt, int index, const Variant& value);

// Each param's Oracle type for the translation, by its name in upper case:
// the type of the value bound, so the translation agrees with what SQLite
// receives; a NULL takes its declared type (Unknown when none was declared).
// A Boolean is the number it binds as.
BindTypes bindTypesOf(const std::vector<Param>& params);

// A SQLite value as the Variant a client reads: INTEGER as Int64, REAL as
// Double (as DateTime in a DATE column), TEXT and BLOB as AnsiString, ''
// as null.
Variant variantFromSqlite(sqlite3_value* value, DataType columnType);

// The same, for a value a native routine returns to SQL.
void resultFromVariant(sqlite3_context* ctx, const Variant& value);

}  // namespace norva::db::sqlite
