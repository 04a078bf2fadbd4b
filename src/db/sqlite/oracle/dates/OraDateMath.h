#pragma once

#include <string>

#include "db/sqlite/oracle/numbers/OraDecimal.h"

namespace norva::db::sqlite {

// Oracle's date arithmetic on REAL days since 1899-12-30.
// TRUNC / ROUND of a date to a unit named as Oracle names it (YEAR, YYYY, Q,
// MONTH, MON, MM, WW, IW, W, DDD, DD, J, DAY, DY, D, HH, HH24, MI); ORA-01821
// for any other.
double truncDate(double days, const std::string& unit);
double roundDate(double days, const std::string& unit);
// ADD_MONTHS: the last day of a month stays the last day of the month.
double addMonths(double days, long long months);
double lastDay(double days);
// MONTHS_BETWEEN: whole when the days of month match or both are last days,
// otherwise the rest is counted in 31-day months, time included, as an exact
// NUMBER (1 day is 1/31 of a month to every digit NUMBER keeps).
Decimal monthsBetween(double later, double earlier);
// later - earlier in days as an exact NUMBER: a DATE holds whole seconds, so
// an hour is 1/24 to every digit NUMBER keeps, not a difference of doubles.
Decimal daysBetween(double later, double earlier);

}  // namespace norva::db::sqlite
