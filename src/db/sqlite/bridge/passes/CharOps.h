#pragma once

#include <string>
#include <vector>

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// CHAR values (CHAR columns and text literals) compare blank-padded: the
// shorter is taken as filled with blanks, so 'a ' = 'a'. Any comparison with
// a VARCHAR2 value (a VARCHAR2 column, a function's result, a bind) compares
// the texts as they are.
bool comparesBlankPadded(const Bound& a, const Bound& b);
// Such a comparison of two text values: a literal padded to the other side's
// CHAR size, else both sides without their trailing blanks.
BoundPtr charComparison(const std::string& op, BoundPtr a, BoundPtr b);

// e without its trailing blanks: how a CHAR is compared with CHARs whose
// lengths are not known (a subquery's column).
BoundPtr withoutTrailingBlanks(BoundPtr e);

// A text value written into a CHAR(n) column: blank-padded to n, as Oracle
// stores it; into a VARCHAR2(n) column as it is. Longer than n is ORA-12899.
BoundPtr storedAsChar(BoundPtr e, const OraType& column);

}  // namespace norva::db::sqlite::bridge
