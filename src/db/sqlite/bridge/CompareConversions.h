#pragma once

#include <string>
#include <vector>

#include "db/sqlite/bridge/Emitter.h"

namespace norva::db::sqlite::bridge {

// Oracle compares text with a number as numbers and text with a date as
// dates; values of one type compare as they are, so indexes still serve.
// A number against a date is ORA-00932.
void convertForComparison(Emitted& a, Emitted& b);

// a op b for = <> < <= > >=: converted as above, numbers compared exactly,
// CHAR with CHAR blank-padded, anything else as it is.
Emitted comparison(const std::string& op, Emitted a, Emitted b);

// The type both sides of x BETWEEN lo AND hi are compared as (Unknown: as
// they are), judged as the two comparisons it stands for.
OraType betweenTarget(const Emitted& x, const Emitted& lo, const Emitted& hi);

// x IN (items): all as numbers when any is a number, else as dates when any
// is a date; returns false when nothing needs converting.
bool convertInList(Emitted& left, std::vector<Emitted>& items);

}  // namespace norva::db::sqlite::bridge
