#include "db/sqlite/OracleBuiltins.h"

#include <sqlite3.h>

#include "db/DbError.h"
#include "db/sqlite/BuiltinCall.h"

namespace norva::db::sqlite {

void registerOracleBuiltins(sqlite3* db, SessionState* state) {
    for (const auto* family : {&textBuiltins(), &numberBuiltins(), &dateBuiltins()}) {
        for (const BuiltinSpec& spec : *family) {
            const int flags = SQLITE_UTF8 | (spec.deterministic ? SQLITE_DETERMINISTIC : 0);
            const int rc = sqlite3_create_function_v2(db, spec.name, -1, flags, state, spec.entry,
                                                      nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK)
                throw DbError(0, std::string("cannot register ") + spec.name + ": " + sqlite3_errstr(rc));
        }
    }
}

}  // namespace norva::db::sqlite
