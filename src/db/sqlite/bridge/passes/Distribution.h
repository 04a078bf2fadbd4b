#pragma once

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// PERCENT_RANK, CUME_DIST and NTILE as Oracle gives them. The first two are
// NUMBERs in NUMBER's decimal precision, so they are written as exact
// quotients of ranks and counts over the same window rather than SQLite's
// floating-point functions. Null when `call` is another function.
BoundPtr distributionCall(Bound& call);

}  // namespace norva::db::sqlite::bridge
