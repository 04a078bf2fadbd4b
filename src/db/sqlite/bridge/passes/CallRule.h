#pragma once

#include "db/sqlite/bridge/binding/Bound.h"
#include "db/sqlite/bridge/passes/FoldNvl.h"

namespace norva::db::sqlite::bridge {

// A built-in call with its arguments rewritten: each argument converted to
// the kind the function takes, the result typed, and the call written as
// the driver's function (TO_CHAR, TRUNC and ROUND by their argument's type,
// aggregates by whether their values may be long numbers, DECODE and the
// NULL functions by their own rules). A host routine's call is left as the
// binder made it.
BoundPtr rewriteCall(BoundPtr call, Place place);

}  // namespace norva::db::sqlite::bridge
