#pragma once

#include <sqlite3.h>

#include "db/sqlite/engine/SessionState.h"

namespace norva::db::sqlite {

// Oracle's statistics aggregates over exact decimals, each also a window
// function (a sliding frame takes rows out again), NULLs skipped (for the
// two-argument ones, a pair with a NULL on either side):
// - ORA_VARIANCE, ORA_VAR_POP, ORA_VAR_SAMP, ORA_STDDEV, ORA_STDDEV_POP,
//   ORA_STDDEV_SAMP (x). VARIANCE and STDDEV are 0 for one value, the _SAMP
//   forms NULL; every one is NULL for none.
// - ORA_COVAR_POP, ORA_COVAR_SAMP, ORA_CORR, ORA_REGR_SLOPE,
//   ORA_REGR_INTERCEPT (y, x): NULL for no pair (COVAR_SAMP for fewer than
//   two), and CORR and the regression ones NULL where their divisor is 0.
// - ORA_MEDIAN(x), ORA_PERCENTILE_CONT(p, x, descending) and
//   ORA_PERCENTILE_DISC(p, x, descending): the interpolated and the
//   discrete percentile of the values in order; p outside 0..1 is ORA-30493.
void registerStatistics(sqlite3* db, SessionState* state);

}  // namespace norva::db::sqlite
