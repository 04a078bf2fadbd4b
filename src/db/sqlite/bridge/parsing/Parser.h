#pragma once

#include <string>
#include <string_view>

#include "db/sqlite/bridge/parsing/Ast.h"

namespace norva::db::sqlite::bridge {

// Parses one Oracle statement (no trailing ';' except after a block's END).
// Throws DbError with Oracle's syntax codes (ORA-00933, ORA-00936,
// ORA-00907, ...). Nesting is bounded so no input can exhaust the stack.
Statement parseStatement(std::string_view sql);

// The construct the statement nests deepest for SQLite's parser, with its
// depth ("9 nested subqueries"); "" when it nests nothing.
std::string deepestNesting(const NestingDepths& depths);

// Deepest nesting of parentheses, calls, CASEs and operators accepted in one
// query's expressions (a subquery's expressions count from 0 again).
constexpr int kMaxNesting = 200;
// Subqueries inside subqueries, as Oracle allows (ORA-01778 past it).
constexpr int kMaxSubqueryNesting = 255;
// Every level of the statement together, subqueries and expressions, which
// bounds the stack the later stages use.
constexpr int kMaxStatementNesting = 1000;

}  // namespace norva::db::sqlite::bridge
