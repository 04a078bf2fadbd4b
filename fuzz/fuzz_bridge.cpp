// Feeds arbitrary statement text to translate() and runs what it gives. A
// failure must be one of Oracle's own errors: a DbError with an ORA code
// that is not ORA-00600, or an "ORA-nnnnn" raised while running. Anything
// else (a crash, another exception, a hang, an internal error, a
// translation SQLite cannot prepare, a SQLite message of its own at run
// time) is a finding. A statement nested past SQLite's own fixed limits is
// refused by name (ORA-03001), as the session refuses it.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "TestDb.h"
#include "db/DbError.h"
#include "db/sqlite/engine/ErrorMapping.h"

using norva::db::DbError;
using norva::db::sqlite::testing::TestDb;

namespace {

[[noreturn]] void finding(const std::string& what) {
    std::fprintf(stderr, "finding: %s\n", what.c_str());
    std::abort();
}

// Generated rows (CONNECT BY LEVEL <= 1e9) must not stall the run: a
// statement is stopped after a bounded amount of work.
int stopLongRuns(void* steps) { return ++*static_cast<int*>(steps) > 2000; }

void run(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        // Nesting the user wrote past SQLite's parser is refused by name.
        if (norva::db::sqlite::pastEngineLimit(sqlite3_errmsg(db))) return;
        finding(std::string("prepare failed: ") + sqlite3_errmsg(db) + " in: " + sql);
    }
    int steps = 0;
    sqlite3_progress_handler(db, 1000, stopLongRuns, &steps);
    int rc;
    int rows = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW && ++rows < 1000) {}
    sqlite3_progress_handler(db, 0, nullptr, nullptr);
    const std::string message = sqlite3_errmsg(db);
    const int primary = rc & 0xFF;
    sqlite3_finalize(stmt);
    if (rc == SQLITE_ROW || rc == SQLITE_DONE || primary == SQLITE_INTERRUPT || primary == SQLITE_CONSTRAINT) return;
    if (message.rfind("ORA-", 0) != 0) finding("run failed: " + message + " in: " + sql);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TestDb* db = new TestDb();
    std::string sql(reinterpret_cast<const char*>(data), size);
    norva::db::sqlite::Translation t;
    try {
        t = norva::db::sqlite::translate(sql, db->catalog());
    } catch (const DbError& e) {
        if (e.oraCode() <= 0 || e.oraCode() == 600) finding(std::string("not an Oracle error: ") + e.what());
        return 0;
    }
    for (const std::string& s : t.sqliteSql) run(db->handle(), s);
    return 0;
}
