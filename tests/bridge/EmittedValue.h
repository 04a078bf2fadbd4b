// A typed value as the emitter hands it to a rewrite rule, for the rules'
// own tests.
#pragma once

#include "db/sqlite/bridge/Emitter.h"

namespace norva::db::sqlite::testing {

inline bridge::Emitted value(const char* sql, bridge::OraType type, bool notNull = false) {
    bridge::Emitted e;
    e.sql = sql;
    e.type = type;
    e.notNull = notNull;
    return e;
}

}  // namespace norva::db::sqlite::testing
