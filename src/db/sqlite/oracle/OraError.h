#pragma once

#include <string>

#include "db/DbError.h"

namespace norva::db::sqlite {

// Raised by the Oracle built-ins with the code and text Oracle uses, so a
// caller sees the same error whichever database answered.
[[noreturn]] inline void throwOra(int code, const std::string& text) { throw DbError(code, text); }

}  // namespace norva::db::sqlite
