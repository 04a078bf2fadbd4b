#pragma once

#include <string_view>

#include "db/sqlite/bridge/Ast.h"

namespace norva::db::sqlite::bridge {

// Parses one Oracle statement (no trailing ';' except after a block's END).
// Throws DbError with Oracle's syntax codes (ORA-00933, ORA-00936,
// ORA-00907, ...). Nesting is bounded so no input can exhaust the stack.
Statement parseStatement(std::string_view sql);

// Deepest nesting of parentheses, subqueries and operators accepted.
constexpr int kMaxNesting = 200;

}  // namespace norva::db::sqlite::bridge
