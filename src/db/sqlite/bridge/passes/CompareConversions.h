#pragma once

#include <string>
#include <vector>

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// Oracle compares text with a number as numbers and text with a date as
// dates; values of one type compare as they are, so indexes still serve.
// A number against a date is ORA-00932.
void convertForComparison(BoundPtr& a, BoundPtr& b);

// a op b for = <> < <= > >=: converted as above, numbers compared exactly,
// CHAR with CHAR blank-padded, anything else as it is.
BoundPtr comparison(const std::string& op, BoundPtr a, BoundPtr b);

// The type both sides of x BETWEEN lo AND hi are compared as (Unknown: as
// they are), judged as the two comparisons it stands for.
OraType betweenTarget(const Bound& x, const Bound& lo, const Bound& hi);

// x [NOT] BETWEEN lo AND hi, converted and compared by the rules above.
BoundPtr between(BoundPtr x, BoundPtr lo, BoundPtr hi, bool negated);

// x IN (items): all as numbers when any is a number, else as dates when any
// is a date; returns false when nothing needs converting.
bool convertInList(BoundPtr& left, std::vector<BoundPtr>& items);

}  // namespace norva::db::sqlite::bridge
