#pragma once

#include <vector>

#include "db/sqlite/bridge/Ast.h"
#include "db/sqlite/bridge/Emitter.h"

namespace norva::db::sqlite::bridge {

// NVL, NVL2 and COALESCE over typed arguments. `call` carries the result
// type and the group facts learned from the arguments; `written` are the
// arguments as parsed; `condition` says the call sits in a join or filter
// condition, where only its truth matters (see FoldNvl.h).

// The second value takes the first one's type, as Oracle converts it.
// Oracle evaluates both, so a conversion that fails fails even when the
// first is not NULL: ORA_NVL then, which COALESCE would short-circuit.
Emitted rewriteNvl(Emitted call, std::vector<Emitted> args, const std::vector<ExprPtr>& written, bool condition);

// The third value takes the second one's type.
Emitted rewriteNvl2(Emitted call, std::vector<Emitted> args);

// COALESCE converts nothing: its arguments share one type (NULL goes with
// any), else ORA-00932.
Emitted rewriteCoalesce(Emitted call, const std::vector<Emitted>& args, const std::vector<ExprPtr>& written,
                        bool condition);

}  // namespace norva::db::sqlite::bridge
