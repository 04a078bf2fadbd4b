#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "db/sqlite/bridge/Emitter.h"

namespace norva::db::sqlite::bridge {

// CASE [operand] WHEN ... THEN ... [ELSE ...] END with every part typed.
struct CaseArgs {
    std::optional<Emitted> operand;                     // simple CASE
    std::vector<std::pair<Emitted, Emitted>> branches;  // WHEN, THEN
    std::optional<Emitted> otherwise;
};

// A simple CASE compares the operand with each WHEN as `=` does. Oracle
// converts nothing between the results: a number beside a text is
// ORA-00932 (NULL goes with anything).
Emitted rewriteCase(CaseArgs args);

}  // namespace norva::db::sqlite::bridge
