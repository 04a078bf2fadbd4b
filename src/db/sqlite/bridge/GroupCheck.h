#pragma once

#include <set>
#include <string>

#include "db/sqlite/bridge/Bound.h"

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

}  // namespace norva::db::sqlite::bridge
