#include "hostdb/HostRoutines.h"

#include "hostdb/RoutinesInternal.h"

namespace norva::hostdb {

namespace detail {

db::sqlite::Routine makeRoutine(const char* oracleName, db::DataType returns, int minArgs, int maxArgs,
                                RoutineBody body) {
    db::sqlite::Routine routine;
    routine.oracleName = oracleName;
    routine.returns = returns;
    routine.minArgs = minArgs;
    routine.maxArgs = maxArgs;
    routine.body = body;
    return routine;
}

}  // namespace detail

db::sqlite::RoutineSet hostRoutines() {
    db::sqlite::RoutineSet set;
    detail::addSessionRoutines(set);
    detail::addSlaughterRoutines(set);
    return set;
}

}  // namespace norva::hostdb
