// Feeds arbitrary statement text to translate(). A DbError is a fine answer;
// anything else (a crash, another exception, a hang, or a translation that
// SQLite cannot prepare) is a finding.
#include <sqlite3.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "TestDb.h"
#include "db/DbError.h"

using norva::db::DbError;
using norva::db::sqlite::testing::TestDb;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TestDb* db = new TestDb();
    std::string sql(reinterpret_cast<const char*>(data), size);
    norva::db::sqlite::Translation t;
    try {
        t = norva::db::sqlite::translate(sql, db->catalog());
    } catch (const DbError&) {
        return 0;
    }
    for (const std::string& s : t.sqliteSql) {
        std::string error;
        if (!db->prepares(s, error)) std::abort();
    }
    return 0;
}
