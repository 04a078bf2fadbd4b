#pragma once

#include <vector>

#include "db/sqlite/bridge/Ast.h"
#include "db/sqlite/bridge/Emitter.h"

namespace norva::db::sqlite::bridge {

// NVL(x, y) and COALESCE(x, ...) in a join or filter condition, written as
// x alone when the answer cannot differ: x is never NULL, and nothing the
// later arguments do can show (Oracle evaluates them, so a call or a
// conversion that could fail keeps the function). A comparison over the bare
// column can then use the column's index, which SQLite cannot do through
// COALESCE.
//
// `written` are the call's arguments as parsed; `args` the same arguments
// typed and converted as the call uses them.
bool foldsToFirstArgument(const std::vector<ExprPtr>& written, const std::vector<Emitted>& args);

// The call with its value replaced by the first argument, keeping what the
// group checks learned from every argument.
Emitted firstArgumentOf(const Emitted& call, const std::vector<Emitted>& args);

}  // namespace norva::db::sqlite::bridge
