// A typed value as a rewrite rule receives it (a column reference written
// as `sql`), for the rules' own tests.
#pragma once

#include "db/sqlite/bridge/binding/Bound.h"
#include "db/sqlite/bridge/printing/Printer.h"

namespace norva::db::sqlite::testing {

inline bridge::BoundPtr value(const char* sql, bridge::OraType type, bool notNull = false) {
    bridge::BoundPtr e = bridge::makeNode(bridge::Bound::Kind::Column);
    e->sql = sql;
    e->type = type;
    e->notNull = notNull;
    return e;
}

template <typename... Parts>
std::vector<bridge::BoundPtr> list(Parts&&... parts) {
    std::vector<bridge::BoundPtr> out;
    (out.push_back(std::forward<Parts>(parts)), ...);
    return out;
}

}  // namespace norva::db::sqlite::testing
