/*
 * Runs each Oracle statement by fetching its translation, checking it against this session's
 * grants and executing the SQLite statements it became. A query leaves its statement leased to a
 * cursor; everything else but SET ROLE runs to its end inside a savepoint. Both paths borrow
 * prepared statements through acquire and give them back through release, so every lease needs its
 * release on the error paths too.
 */
#include "db/sqlite/engine/StandInSession.h"

#include <chrono>
#include <thread>

#include "db/TextUtil.h"
#include "db/sqlite/engine/ErrorMapping.h"
#include "db/sqlite/engine/Grants.h"
#include "db/sqlite/engine/OracleBuiltins.h"
#include "db/sqlite/engine/StandInCursor.h"
#include "db/sqlite/engine/SystemTables.h"
#include "db/sqlite/engine/ValueBinding.h"

namespace norva::db::sqlite {
namespace {

// Enough for every statement of the module and its dialogs; statements
// built from user words beyond it are prepared per run instead.
constexpr size_t kStatementCacheSize = 256;

// The one role whose grants are added to the user's own; enabling another role leaves roleEnabled
// false.
constexpr const char* kRoleOfTheModule = "NORVA_USER";

bool isChange(StatementKind kind) {
    return kind == StatementKind::Insert || kind == StatementKind::Update || kind == StatementKind::Delete;
}

}  // namespace

StandInSession::StandInSession(SqliteHandle db, std::unique_ptr<SessionState> state,
                               std::shared_ptr<const RoutineSet> routines, std::shared_ptr<SharedDatabase> shared)
    : db_(std::move(db)), state_(std::move(state)), routines_(std::move(routines)), shared_(std::move(shared)) {
    // The state gets its connection before the registrations below are handed a pointer to that
    // state.
    state_->db = db_.get();
    registerOracleBuiltins(db_.get(), state_.get());
    routineBindings_ = registerHostRoutines(db_.get(), state_.get(), *routines_);
}

StandInSession::~StandInSession() {
    // This body runs before the members are destroyed, so the cached statements are finalized
    // while db_ is still open.
    for (auto& [sql, stmt] : statements_) sqlite3_finalize(stmt);
}

DbError StandInSession::failure(int rc) {
    // A fatal code ends the session for good: dead_ is not set back anywhere, so alive() stays
    // false.
    if (isFatal(rc)) dead_ = true;
    return oracleErrorFor(db_.get(), rc);
}

StatementLease StandInSession::acquire(const std::string& sqliteSql, const std::string& deepestNesting) {
    auto it = statements_.find(sqliteSql);
    // A cached statement is reused only while nobody holds it, since a second run would move the
    // position of the cursor still reading it.
    if (it != statements_.end() && !leased_.count(it->second)) {
        leased_.insert(it->second);
        return {it->second, false};
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v2(db_.get(), sqliteSql.c_str(), static_cast<int>(sqliteSql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) throw namingNesting(failure(rc), sqlite3_errmsg(db_.get()), deepestNesting);
    // With the same text cached but in use, or 256 statements already cached, the new one belongs
    // to its lease and is finalized on release. Nothing is evicted: the first 256 texts stay until
    // the session ends.
    if (it != statements_.end() || statements_.size() >= kStatementCacheSize) return {stmt, true};
    statements_.emplace(sqliteSql, stmt);
    leased_.insert(stmt);
    return {stmt, false};
}

void StandInSession::release(StatementLease lease) {
    if (!lease.stmt) return;
    if (lease.owned) {
        sqlite3_finalize(lease.stmt);
        return;
    }
    // The reset ends the statement's read, and clearing the bindings keeps this run's values out
    // of the next one.
    sqlite3_reset(lease.stmt);
    sqlite3_clear_bindings(lease.stmt);
    leased_.erase(lease.stmt);
}

// Every Oracle statement counts once and waits the modelled round trip.
std::shared_ptr<const Translation> StandInSession::begin(const std::string& sql, const std::vector<Param>& params) {
    // Counted before the translation and the grant check, so a refused statement counts as well.
    ++state_->statementCount;
    if (state_->statementDelayMicros > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(state_->statementDelayMicros));
    auto t = shared_->translations->get(sql, bindTypesOf(params));
    // Translations are shared between sessions; privileges are this one's.
    if (state_->grants) {
        std::set<std::string> grantees{state_->userName};
        if (state_->roleEnabled) grantees.insert(kRoleOfTheModule);
        state_->grants->check(*t, grantees);
    }
    return t;
}

std::unique_ptr<Cursor> StandInSession::openQuery(const std::string& sql, const std::vector<Param>& params) {
    const auto t = begin(sql, params);
    // Only a SELECT that became exactly one SQLite statement can feed a cursor. Anything else runs
    // for its effect, so an UPDATE opened as a query still changes its rows.
    if (t->kind != StatementKind::Select || t->sqliteSql.size() != 1) {
        if (t->kind == StatementKind::SetRole)
            enableRole(*t);
        else
            runAtomically(*t, params);
        return std::make_unique<EmptyCursor>();
    }
    StatementLease lease = acquire(t->sqliteSql[0], t->deepestNesting);
    try {
        bindParams(lease.stmt, t->paramNames[0], params);
    } catch (...) {
        // No cursor exists yet to return the lease. From the next step on, the constructor and
        // destructor of StandInCursor take care of it.
        release(lease);
        throw;
    }
    return std::make_unique<StandInCursor>(*this, lease, t->columns);
}

// Returns the rows changed by an INSERT, UPDATE or DELETE and 0 for other kinds; a SELECT run this
// way is stepped to its end and its rows are dropped.
int64_t StandInSession::execute(const std::string& sql, const std::vector<Param>& params) {
    const auto t = begin(sql, params);
    if (t->kind == StatementKind::SetRole) {
        enableRole(*t);
        return 0;
    }
    return runAtomically(*t, params);
}

// Oracle undoes a failed statement (a whole block, for an anonymous block)
// and nothing else; a savepoint gives the same, and releasing the outermost
// savepoint commits, as auto-commit wants.
int64_t StandInSession::runAtomically(const Translation& t, const std::vector<Param>& params) {
    sqlite3* db = db_.get();
    if (sqlite3_exec(db, "SAVEPOINT norva_statement", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw failure(sqlite3_errcode(db));
    int64_t affected = 0;
    try {
        for (size_t i = 0; i < t.sqliteSql.size(); ++i) {
            const int64_t changed = runOne(t.sqliteSql[i], t.paramNames[i], params, t.deepestNesting);
            // The pieces of one change are added up: two statements changing 3 and 2 rows give 5.
            if (isChange(t.kind)) affected += changed;
        }
    } catch (...) {
        // ROLLBACK TO undoes the work but leaves the savepoint open. Without the RELEASE, the next
        // statement would nest inside it and its own release would not commit.
        sqlite3_exec(db, "ROLLBACK TO norva_statement; RELEASE norva_statement", nullptr, nullptr, nullptr);
        throw;
    }
    // The commit happens here, so this can still fail, for instance when another connection holds
    // a lock.
    if (sqlite3_exec(db, "RELEASE norva_statement", nullptr, nullptr, nullptr) != SQLITE_OK) {
        // The error is built before the rollback, which would overwrite the connection's error
        // code and message.
        const DbError error = failure(sqlite3_errcode(db));
        sqlite3_exec(db, "ROLLBACK TO norva_statement; RELEASE norva_statement", nullptr, nullptr, nullptr);
        throw error;
    }
    return affected;
}

int64_t StandInSession::runOne(const std::string& sqliteSql, const std::vector<std::string>& names,
                               const std::vector<Param>& params, const std::string& deepestNesting) {
    StatementLease lease = acquire(sqliteSql, deepestNesting);
    try {
        bindParams(lease.stmt, names, params);
        int rc;
        while ((rc = sqlite3_step(lease.stmt)) == SQLITE_ROW) {}
        if (rc != SQLITE_DONE) throw failure(rc);
    } catch (...) {
        release(lease);
        throw;
    }
    release(lease);
    // SQLite keeps the count of the latest INSERT, UPDATE or DELETE, so after other statements
    // this is an older number; runAtomically adds it only for kinds that change rows.
    return sqlite3_changes64(db_.get());
}

// Both refusals throw before roleEnabled is touched, so a failed SET ROLE keeps what was enabled
// earlier.
void StandInSession::enableRole(const Translation& t) {
    const std::string role = toUpperAscii(t.role);
    switch (checkRole(db_.get(), state_->userName, role, t.rolePassword)) {
        case RoleCheck::Enabled:
            // SET ROLE replaces the enabled roles, as in Oracle.
            state_->roleEnabled = role == kRoleOfTheModule;
            return;
        case RoleCheck::NotGranted: throw DbError(1924, "role '" + role + "' not granted or does not exist");
        case RoleCheck::WrongPassword: throw DbError(1979, "missing or invalid password for role '" + role + "'");
    }
}

}  // namespace norva::db::sqlite
