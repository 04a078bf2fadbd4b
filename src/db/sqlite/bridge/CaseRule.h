#pragma once

#include <utility>
#include <vector>

#include "db/sqlite/bridge/Bound.h"

namespace norva::db::sqlite::bridge {

// CASE [operand] WHEN ... THEN ... [ELSE ...] END with every part rewritten.
struct CaseArgs {
    BoundPtr operand;                                     // simple CASE, else null
    std::vector<std::pair<BoundPtr, BoundPtr>> branches;  // WHEN, THEN
    BoundPtr otherwise;                                   // null without ELSE
};

// A simple CASE compares the operand with each WHEN as `=` does. Oracle
// converts nothing between the results: a number beside a text is
// ORA-00932 (NULL goes with anything).
BoundPtr rewriteCase(CaseArgs args);

}  // namespace norva::db::sqlite::bridge
