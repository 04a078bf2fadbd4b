#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/DataType.h"
#include "db/Variant.h"
#include "db/sqlite/engine/SessionState.h"

namespace norva::db::sqlite {

// A routine of the host database (a package function or procedure) that the
// stand-in provides natively. The bridge resolves a dotted Oracle name
// ("NORVA.PKG_NORVA.GET_EMPRESA", with or without parentheses when it takes no
// argument) against these; the driver registers each one on every session.
struct Routine {
    std::string oracleName;                // upper case, schema and package included
    DataType returns = DataType::Unknown;  // Unknown for a procedure
    int minArgs = 0;
    int maxArgs = 0;
    // Called with the session of the calling connection. Throw DbError to
    // raise an ORA error inside the statement.
    std::function<Variant(SessionState&, const std::vector<Variant>&)> body;
    // The result depends only on the arguments and the rows of the main
    // database (not on the session, nor on the connection's temporary tables:
    // name tables as main."..."), so it may be remembered until those rows
    // change. Worth it for a routine that runs a query; a plain calculation is
    // cheaper to run again than to look up.
    bool deterministic = false;
    bool isProcedure() const { return returns == DataType::Unknown; }
};

using RoutineSet = std::vector<Routine>;

}  // namespace norva::db::sqlite
