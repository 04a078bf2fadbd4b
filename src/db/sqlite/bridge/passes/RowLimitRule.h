#pragma once

#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

// OFFSET n ROWS / FETCH FIRST m ROWS ONLY as SQLite's LIMIT and OFFSET, in
// Oracle's reading: each count through ORA_ROW_COUNT (NULL and negative
// counts 0, fractions truncated), and a NULL offset returns no row. The
// counts must be the same for every row (ORA-03001 for a subquery).
void rowLimitRule(BoundSelect& q);

}  // namespace norva::db::sqlite::bridge
