#pragma once

#include <vector>

#include "db/sqlite/engine/Routines.h"

namespace norva::hostdb::detail {

using RoutineBody = db::Variant (*)(db::sqlite::SessionState&, const std::vector<db::Variant>&);

db::sqlite::Routine makeRoutine(const char* oracleName, db::DataType returns, int minArgs, int maxArgs,
                                RoutineBody body);

void addSessionRoutines(db::sqlite::RoutineSet& set);
void addSlaughterRoutines(db::sqlite::RoutineSet& set);

}  // namespace norva::hostdb::detail
