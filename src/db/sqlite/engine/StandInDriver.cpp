#include <sqlite3.h>

#include <cstdlib>
#include <filesystem>

#include "db/DbError.h"
#include "db/TextUtil.h"
#include "db/sqlite/engine/ErrorMapping.h"
#include "db/sqlite/engine/Grants.h"
#include "db/sqlite/engine/SharedDatabase.h"
#include "db/sqlite/engine/SqliteCatalog.h"
#include "db/sqlite/engine/SqliteUtil.h"
#include "db/sqlite/engine/StandIn.h"
#include "db/sqlite/engine/StandInSession.h"
#include "db/sqlite/engine/SystemTables.h"

namespace norva::db::sqlite {
namespace {

constexpr int kBusyTimeoutMs = 5000;
// The largest value or row a stand-in database holds: a 4,000-byte text, a
// row of them, or an image such as the company logo.
constexpr int kMaxValueBytes = 16 * 1024 * 1024;
constexpr const char* kDelayParam = "StatementDelayMicros";
constexpr const char* kDelayEnv = "NORVA_STANDIN_DELAY_US";

[[noreturn]] void unresolvable() { throw DbError(12154, "TNS:could not resolve the connect identifier specified"); }

[[noreturn]] void loginDenied() { throw DbError(1017, "invalid username/password; logon denied"); }

std::string databasePath(const std::string& database) {
    if (startsWithIgnoreCase(database, "sqlite:")) return database.substr(7);
    return database;
}

int delayMicros(const ConnectionParams& params) {
    std::string text = params.get(kDelayParam);
    if (text.empty()) {
        const char* env = std::getenv(kDelayEnv);
        text = env ? env : "";
    }
    const long value = std::strtol(text.c_str(), nullptr, 10);
    return value > 0 && value < 10'000'000 ? static_cast<int>(value) : 0;
}

// Only a name that leads nowhere is "could not resolve": a file that is
// there but cannot serve gets the error for what is wrong with it, with its
// path, so that nobody looks for a typo in a connection text that is right.
[[noreturn]] void cannotServe(sqlite3* db, int rc, const std::string& path) {
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: throw busyError();
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: throw damagedFileError(path);
        default: throw unusableFileError(path, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    }
}

SqliteHandle openDatabase(const std::string& path) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (path.empty() || !std::filesystem::exists(status)) unresolvable();
    if (!std::filesystem::is_regular_file(status)) throw unusableFileError(path, "not a regular file");
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
    SqliteHandle db(raw);
    if (rc != SQLITE_OK) cannotServe(db.get(), rc, path);
    // Another session writing waits this long, then the statement fails
    // with ORA-00054 as a NOWAIT lock would.
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    // Texts are at most 4,000 bytes (the Oracle functions check that before
    // they build one); this bounds whatever else a statement could make,
    // for this connection alone: the host's own SQLite keeps its limits.
    sqlite3_limit(db.get(), SQLITE_LIMIT_LENGTH, kMaxValueBytes);
    // A file that is not a database fails here rather than on the first
    // query; reading the whole schema also meets a damaged schema page.
    const int check = sqlite3_exec(db.get(), "PRAGMA case_sensitive_like = ON; SELECT count(*) FROM sqlite_schema",
                                   nullptr, nullptr, nullptr);
    if (check != SQLITE_OK) cannotServe(db.get(), check, path);
    return db;
}

// Oracle refuses an empty password with its own code; any other mismatch,
// including an unknown user, with the same ORA-01017 so a caller cannot
// tell which of the two was wrong.
std::string logIn(sqlite3* db, const ConnectionParams& params) {
    const std::string user = toUpperAscii(params.get(ConnectionParams::kUserName));
    const std::string password = params.get(ConnectionParams::kPassword);
    if (user.empty()) loginDenied();
    if (password.empty()) throw DbError(1005, "null password given; logon denied");
    if (!passwordMatches(db, user, password)) loginDenied();
    return user;
}

void createSessionTables(sqlite3* db) {
    execSql(db, std::string("CREATE TEMP TABLE ") + quoteIdentifier(kClausulaInTable) + " " + kClausulaInColumns +
                    "; CREATE INDEX temp." + quoteIdentifier(std::string(kClausulaInTable) + "_CHAVE") + " ON " +
                    quoteIdentifier(kClausulaInTable) + " (CHAVE)");
}

}  // namespace

StandInDriver::StandInDriver(RoutineSet routines)
    : routines_(std::make_shared<const RoutineSet>(std::move(routines))) {}

std::unique_ptr<Session> StandInDriver::connect(const ConnectionParams& params) {
    const std::string path = databasePath(params.get(ConnectionParams::kDatabase));
    SqliteHandle db = openDatabase(path);
    auto state = std::make_unique<SessionState>();
    state->userName = logIn(db.get(), params);
    state->grants = std::make_shared<const GrantModel>(GrantModel::load(db.get()));
    state->clockOffsetDays = storedClockOffset(db.get());
    state->statementDelayMicros = delayMicros(params);
    auto shared = sharedDatabaseFor(db.get(), path, *routines_);
    createSessionTables(db.get());
    return std::make_unique<StandInSession>(std::move(db), std::move(state), routines_, std::move(shared));
}

void registerStandInDriver(RoutineSet routines) {
    auto shared = std::make_shared<const RoutineSet>(std::move(routines));
    DriverRegistry::add("SQLite", [shared] { return std::make_unique<StandInDriver>(*shared); });
}

}  // namespace norva::db::sqlite
