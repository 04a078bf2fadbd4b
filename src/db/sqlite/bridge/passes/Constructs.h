#pragma once

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// CAST(x AS type): converted to the type's family, then fitted to it (a
// NUMBER(p, s) with ORA-01438 when too long, a text to its length).
BoundPtr rewriteCast(BoundPtr cast);

// EXTRACT(YEAR|MONTH|DAY FROM date) as a whole number; a number source or a
// field a DATE does not have is ORA-30076.
BoundPtr rewriteExtract(BoundPtr extract);

// TRIM(LEADING|TRAILING|BOTH [c] FROM s) as ORA_TRIM_FROM(s, c, mode).
BoundPtr rewriteTrimFrom(BoundPtr trim);

// x op ANY|ALL (list): the chain of comparisons joined by OR (ANY) or AND
// (ALL). Over a subquery: the comparison with one row of it, which the
// printer places in its CASE over EXISTS tests.
BoundPtr rewriteQuantified(BoundPtr q);

}  // namespace norva::db::sqlite::bridge
