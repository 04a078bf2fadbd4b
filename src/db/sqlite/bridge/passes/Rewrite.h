#pragma once

#include "db/sqlite/bridge/binding/Bound.h"
#include "db/sqlite/bridge/passes/FoldNvl.h"

namespace norva::db::sqlite::bridge {

// Runs the rewrite passes over a bound tree, innermost nodes first, so each
// pass sees its operands already in their final form and type: conversions
// become Convert nodes, DECODE, NVL2 and simple CASE become searched CASEs,
// operators and calls take the driver's exact forms, NVL folds where it
// cannot differ. The result is ready for the printer.
BoundPtr rewrite(BoundPtr n, Place place);

}  // namespace norva::db::sqlite::bridge
