#pragma once

#include <vector>

#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// Where an expression sits: a plain value, a join or WHERE condition, or a
// HAVING condition. In a condition only its truth matters.
enum class Place { Value, Filter, GroupFilter };

// NVL(x, y) and COALESCE(x, ...) in a condition, read as x alone when the
// answer cannot differ: x is never NULL, and nothing the later arguments do
// can show (Oracle evaluates them, so a call or a conversion that could fail
// keeps the function). A comparison over the bare column can then use the
// column's index, which SQLite cannot do through COALESCE. Under HAVING the
// later arguments must be constants, so the group check loses nothing.
//
// `args` are the call's arguments rewritten and converted as the call uses
// them.
bool foldsToFirstArgument(const std::vector<BoundPtr>& args, Place place);

// The first argument in place of the call; it is never NULL, as the call is.
BoundPtr firstArgumentOf(std::vector<BoundPtr> args);

// DECODE(x, NULL, y, x) in a condition, read as x when x is a column that is
// never NULL: the NULL search can never match, so the default, x itself, is
// always the answer. y must pass the same test as NVL's second argument, so
// the comparison sees the same kind of value. Null when it does not fold.
BoundPtr foldDecode(std::vector<BoundPtr>& written, Place place);

}  // namespace norva::db::sqlite::bridge
