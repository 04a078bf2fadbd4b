#pragma once

#include <sqlite3.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "db/DbError.h"
#include "db/Driver.h"
#include "db/sqlite/engine/HostRoutines.h"
#include "db/sqlite/engine/SessionState.h"
#include "db/sqlite/engine/SharedDatabase.h"

namespace norva::db::sqlite {

struct SqliteCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

// A prepared statement lent to one run: either the cached one or, while the
// cached one is still being read, a private copy.
struct StatementLease {
    sqlite3_stmt* stmt = nullptr;
    bool owned = false;
};

// One open stand-in session: Oracle statements in, through the bridge, run
// on the session's own SQLite connection. Each statement is atomic: it takes
// effect completely or not at all, and commits on its own.
class StandInSession : public Session {
public:
    StandInSession(SqliteHandle db, std::unique_ptr<SessionState> state, std::shared_ptr<const RoutineSet> routines,
                   std::shared_ptr<SharedDatabase> shared);
    ~StandInSession() override;

    std::unique_ptr<Cursor> openQuery(const std::string& sql, const std::vector<Param>& params) override;
    int64_t execute(const std::string& sql, const std::vector<Param>& params) override;
    bool alive() const override { return !dead_; }

    const SessionState& state() const { return *state_; }

    // Used by the cursors of this session.
    void release(StatementLease lease);
    DbError failure(int rc);

private:
    std::shared_ptr<const Translation> begin(const std::string& sql, const std::vector<Param>& params);
    // Prepared (or reused); a statement SQLite cannot parse for its nesting
    // is refused naming what it nests deepest.
    StatementLease acquire(const std::string& sqliteSql, const std::string& deepestNesting);
    int64_t runAtomically(const Translation& t, const std::vector<Param>& params);
    int64_t runOne(const std::string& sqliteSql, const std::vector<std::string>& names,
                   const std::vector<Param>& params, const std::string& deepestNesting);
    void enableRole(const Translation& t);

    SqliteHandle db_;
    std::unique_ptr<SessionState> state_;
    std::shared_ptr<const RoutineSet> routines_;
    std::vector<std::unique_ptr<RoutineBinding>> routineBindings_;
    std::shared_ptr<SharedDatabase> shared_;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::set<sqlite3_stmt*> leased_;  // cached statements a run or cursor is using
    bool dead_ = false;
};

}  // namespace norva::db::sqlite
