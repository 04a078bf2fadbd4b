#pragma once

#include <vector>

#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

// GROUP BY ROLLUP, CUBE and GROUPING SETS, and GROUPING / GROUPING_ID in any
// grouped block. `sets` holds each grouping set as places in b.groupBy;
// empty for a plain GROUP BY, which is one set of every key. In each set's
// select items and HAVING a key of no place in the set reads as NULL
// (outside group functions, whose rows keep their values), GROUPING(x) as 1
// for such a key and 0 for one in the set, GROUPING_ID as those bits from
// the first argument down. GROUPING of a value that is no key is ORA-00979.
void groupingRule(BoundBlock& b, const std::vector<std::vector<int>>& sets);

}  // namespace norva::db::sqlite::bridge
