#pragma once

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// PERCENT_RANK, CUME_DIST, RATIO_TO_REPORT, NTILE and NTH_VALUE as Oracle
// gives them. The first three are NUMBERs in NUMBER's decimal precision, so
// they are written as exact quotients of ranks, counts and sums over the
// same window rather than SQLite's floating-point functions. Null when the
// call is left for the call rule to finish.
BoundPtr distributionCall(Bound& call);

}  // namespace norva::db::sqlite::bridge
