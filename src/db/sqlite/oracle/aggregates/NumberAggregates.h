#pragma once

#include <sqlite3.h>

#include "db/sqlite/engine/SessionState.h"

namespace norva::db::sqlite {

// ORA_SUM(x) and ORA_AVG(x): SUM and AVG over exact decimals, also as
// window functions, for values that may hold a fraction (SQLite's own sum a
// double would give 0.30000000000000004 for three 0.1). NULLs are skipped;
// no value gives NULL. ORA_MIN(x) and ORA_MAX(x) order numbers too long for a
// double as numbers, where SQLite would put them after every other value.
void registerNumberAggregates(sqlite3* db, SessionState* state);

}  // namespace norva::db::sqlite
