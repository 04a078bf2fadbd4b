#pragma once

#include <string>

#include "db/DbError.h"

namespace norva::db::sqlite::bridge {

// Oracle's own codes for what the bridge refuses. Messages name at most an
// identifier, never the statement text.
[[noreturn]] inline void fail(int code, const std::string& message) { throw DbError(code, message); }
[[noreturn]] inline void invalidCharacter() { fail(911, "invalid character"); }
[[noreturn]] inline void missingExpression() { fail(936, "missing expression"); }
[[noreturn]] inline void notProperlyEnded() { fail(933, "SQL command not properly ended"); }
[[noreturn]] inline void missingRightParen() { fail(907, "missing right parenthesis"); }
[[noreturn]] inline void invalidIdentifier(const std::string& quotedName) {
    fail(904, quotedName + ": invalid identifier");
}
[[noreturn]] inline void tableNotFound() { fail(942, "table or view does not exist"); }
[[noreturn]] inline void ambiguousColumn() { fail(918, "column ambiguously defined"); }

}  // namespace norva::db::sqlite::bridge
