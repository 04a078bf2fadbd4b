#pragma once

#include <functional>
#include <string>

#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

// Finishes a query's ORDER BY for SQLite:
// - Oracle puts NULLs last ascending and first descending; SQLite does the
//   opposite, so every term says where its NULLs go.
// - A number that may be long (stored as BLOB text) sorts through
//   ORA_NUM_KEY, or SQLite would put it after every other number. A position
//   in a single block then sorts by its item's expression. SQLite orders a
//   compound query by positions only, so one with such a column is read from
//   outside (as `newAlias()`) and sorted there by column name, when the
//   names are distinct.
void sortRule(BoundSelect& q, const std::function<std::string()>& newAlias);

}  // namespace norva::db::sqlite::bridge
