#pragma once

#include <string>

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
// stores it (ORA-12899 when longer).
Emitted storedAsChar(Emitted e, const OraType& column);

}  // namespace norva::db::sqlite::bridge
