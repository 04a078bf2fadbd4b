#pragma once

#include <set>
#include <string>

#include "db/sqlite/bridge/binding/Bound.h"
#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

struct GroupChecked {
    std::string sql;
    bool groupSafe = true;
};

// Writes the rewritten tree and says whether it can be computed once per
// group: built only from the GROUP BY keys (compared as written), constants,
// outer blocks' columns and aggregates. `keys` are the keys as written.
GroupChecked checkGroup(const Bound& n, const std::set<std::string>& keys);

// The same check without keys (a block grouped by aggregates alone).
bool groupSafe(const Bound& n);

// A block's GROUP BY keys as written, which its grouped values are compared with.
std::set<std::string> groupKeys(const BoundBlock& b);

// Whether a block's select list makes it grouped: GROUP BY, or an aggregate.
bool groupedBySelectList(const BoundBlock& b);

// ORA-00937 (no GROUP BY) or ORA-00979 for a value of a grouped block that is
// not one value per group: the select list's items, then HAVING.
void checkSelectListGroups(const BoundBlock& b, const std::set<std::string>& keys);
void checkHavingGroups(const BoundBlock& b, const std::set<std::string>& keys);

}  // namespace norva::db::sqlite::bridge
