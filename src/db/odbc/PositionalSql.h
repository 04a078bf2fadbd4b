#pragma once

#include <string>
#include <vector>

#include "db/Driver.h"

namespace norva::db::odbc {

// A statement with its :NAME binds replaced by ODBC's '?' markers, and the
// param bound at each marker, in text order (a name used twice binds twice).
struct PositionalSql {
    std::string sql;
    std::vector<const Param*> params;
};

// Names match without regard to letter case. Binds inside literals, quoted
// names and comments, and the ':=' of PL/SQL, are left as they are. Throws
// DbError (code 0) naming a bind that has no param.
PositionalSql toPositional(const std::string& sql, const std::vector<Param>& params);

}  // namespace norva::db::odbc
