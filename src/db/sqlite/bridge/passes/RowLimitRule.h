#pragma once

#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

// OFFSET n ROWS / FETCH FIRST m ROWS ONLY as SQLite's LIMIT and OFFSET, in
// Oracle's reading: each count through ORA_ROW_COUNT (NULL and negative
// counts 0, fractions truncated), and a NULL offset returns no row. The
// counts must be the same for every row (ORA-03001 for a subquery).
// PERCENT and WITH TIES leave the count (or percentage) and the offset for
// the printer, which counts the query's rows for them.
void rowLimitRule(BoundSelect& q);

}  // namespace norva::db::sqlite::bridge
