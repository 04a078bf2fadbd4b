#pragma once

#include <functional>
#include <string>

#include "db/sqlite/bridge/binding/Bound.h"
#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

// Writes a rewritten tree as SQLite text. Every decision is already in the
// tree: the printer only spells each node.
std::string print(const Bound& n);

// The same, telling `seen` each node's text once its children are written
// (innermost first), for checks that compare written forms.
std::string print(const Bound& n, const std::function<void(const Bound&, const std::string&)>& seen);

// Writes a finished query (passes run) as one SQLite statement.
std::string print(const BoundSelect& q);

}  // namespace norva::db::sqlite::bridge
