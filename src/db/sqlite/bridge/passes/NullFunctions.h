#pragma once

#include <vector>

#include "db/sqlite/bridge/binding/Bound.h"
#include "db/sqlite/bridge/passes/FoldNvl.h"

namespace norva::db::sqlite::bridge {

// NVL, NVL2 and COALESCE over rewritten arguments. `place` says where the
// call sits: in a join, filter or HAVING condition only its truth matters
// (see FoldNvl.h).

// The second value takes the first one's type, as Oracle converts it.
// Oracle evaluates both, so a conversion that fails fails even when the
// first is not NULL: ORA_NVL then, which COALESCE would short-circuit.
BoundPtr rewriteNvl(std::vector<BoundPtr> args, Place place);

// The third value takes the second one's type.
BoundPtr rewriteNvl2(std::vector<BoundPtr> args);

// COALESCE converts nothing: its arguments share one type (NULL goes with
// any), else ORA-00932.
BoundPtr rewriteCoalesce(std::vector<BoundPtr> args, Place place);

}  // namespace norva::db::sqlite::bridge
