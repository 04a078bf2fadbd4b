#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "TestCatalog.h"
#include "db/sqlite/Bridge.h"
#include "db/sqlite/engine/SessionState.h"

struct sqlite3;

namespace norva::db::sqlite::testing {

// An in-memory stand-in: the catalogue's tables, the ORA_* functions and
// small fixed versions of the host routines, to run translated statements.
class TestDb {
public:
    using Row = std::vector<std::string>;  // values as text, "<null>" for NULL
    TestDb();
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    const TestCatalog& catalog() const { return catalog_; }
    sqlite3* handle() const { return db_; }
    SessionState& session() { return state_; }

    void exec(const std::string& sqliteSql);
    // Translates and runs an Oracle statement; binds by name (values as
    // SQLite literals: "5", "'EX'", "NULL").
    std::vector<Row> run(const std::string& oracleSql, const std::map<std::string, std::string>& binds = {});
    // Runs already emitted SQLite text (prepare failures throw).
    std::vector<Row> runSqlite(const std::string& sql, const std::vector<std::string>& paramNames,
                               const std::map<std::string, std::string>& binds);
    bool prepares(const std::string& sqliteSql, std::string& error);

private:
    TestCatalog catalog_;
    SessionState state_;
    sqlite3* db_ = nullptr;
};

}  // namespace norva::db::sqlite::testing
