#pragma once

#include <utility>
#include <vector>

#include "db/sqlite/bridge/binding/Bound.h"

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

// A searched CASE standing as the ELSE of another is more branches of it:
// appends its WHEN/THEN pairs (and those of a CASE in its own ELSE) to
// `parts` and gives the ELSE that is left, null for none. SQLite's parser
// holds only about twenty nested CASEs, and a chain of them (or of DECODEs)
// is the usual shape.
BoundPtr spliceElseCase(std::vector<BoundPtr>& parts, BoundPtr otherwise);

}  // namespace norva::db::sqlite::bridge
