#pragma once

#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

// ROWNUM as Oracle numbers rows: after FROM and WHERE, before GROUP BY and
// ORDER BY of the same block. A numbered block's FROM and WHERE move into
// its row set, and the conditions on ROWNUM become that set's LIMIT.
// ROWNUM counts only rows already accepted, so a row that fails does not use
// up a number: ROWNUM = 2 or ROWNUM > 1 accept nothing, ROWNUM <= n the first
// n rows. A condition of another shape, or one comparing ROWNUM with a value
// that differs from row to row, is ORA-03001.
void rownumRule(BoundBlock& b);

}  // namespace norva::db::sqlite::bridge
