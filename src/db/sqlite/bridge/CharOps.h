#pragma once

#include <string>
#include <vector>

#include "db/sqlite/bridge/Emitter.h"

namespace norva::db::sqlite::bridge {

// CHAR values (CHAR columns and text literals) compare blank-padded: the
// shorter is taken as filled with blanks, so 'a ' = 'a'. Any comparison with
// a VARCHAR2 value (a VARCHAR2 column, a function's result, a bind) compares
// the texts as they are.
bool comparesBlankPadded(const Emitted& a, const Emitted& b);
// The SQL of such a comparison of two text values.
std::string charComparison(const std::string& op, const Emitted& a, const Emitted& b);

// A text value written into a CHAR(n) column: blank-padded to n, as Oracle
// stores it; into a VARCHAR2(n) column as it is. Longer than n is ORA-12899.
Emitted storedAsChar(Emitted e, const OraType& column);

// Whether some item of `left IN (items)` compares with `left` blank-padded:
// IN is then written as its chain of comparisons, each by its own rule.
bool anyBlankPadded(const Emitted& left, const std::vector<Emitted>& items);

}  // namespace norva::db::sqlite::bridge
