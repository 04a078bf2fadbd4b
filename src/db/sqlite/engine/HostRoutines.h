#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "db/sqlite/engine/RoutineMemo.h"
#include "db/sqlite/engine/Routines.h"
#include "db/sqlite/engine/SessionState.h"

struct sqlite3;

namespace norva::db::sqlite {

// What a registered routine needs when SQL calls it.
struct RoutineBinding {
    SessionState* session;
    const Routine* routine;
    RoutineMemo memo = RoutineMemo();  // used when the routine is deterministic
    uint64_t bodyRuns = 0;             // how often the routine's body ran
};

// Registers each routine under its SQLite name (dots as "__"). The returned
// bindings are the functions' user data: keep them as long as the connection.
std::vector<std::unique_ptr<RoutineBinding>> registerHostRoutines(sqlite3* db, SessionState* session,
                                                                  const RoutineSet& routines);

}  // namespace norva::db::sqlite
