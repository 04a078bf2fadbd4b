#pragma once

#include <memory>
#include <string>

#include "db/Driver.h"
#include "db/sqlite/engine/Routines.h"

struct sqlite3;

namespace norva::db::sqlite {

// The driver of the embedded stand-in database. Connecting checks the user's
// password against the stored hash (ORA-01017 when wrong), creates the
// session's private NORVA.CLAUSULA_IN, registers the ORA_* built-ins and the
// given host routines, and runs every statement through the bridge.
// Database parameter: "sqlite:PATH" or a path to an existing .db file.
// Parameter "StatementDelayMicros" (or the environment variable
// NORVA_STANDIN_DELAY_US) adds a fixed delay to every statement, to model a
// server some way off across the network.
class StandInDriver : public Driver {
public:
    explicit StandInDriver(RoutineSet routines);
    std::string id() const override { return "SQLite"; }
    std::unique_ptr<Session> connect(const ConnectionParams& params) override;

private:
    std::shared_ptr<const RoutineSet> routines_;
};

// Makes the stand-in available to connections as driver "SQLite", with the
// given host routines on every session.
void registerStandInDriver(RoutineSet routines);

// Administration of a stand-in database file, used by the demo builder and by
// tests. Passwords are stored only as libsodium hashes.
namespace admin {
void createSystemTables(sqlite3* db);
void addUser(sqlite3* db, const std::string& user, const std::string& password);
void addRole(sqlite3* db, const std::string& role, const std::string& password);
void grantRole(sqlite3* db, const std::string& user, const std::string& role);
// A privilege (SELECT, INSERT, UPDATE, DELETE, EXECUTE or ALL) on an object
// ("NORVA_PEC.DIA", "NORVA.PKG_NORVA") or a whole schema ("NORVA_PEC.*"),
// to a user or a role. Once a schema is named by a grant, its objects are
// usable only through grants.
void grantObject(sqlite3* db, const std::string& grantee, const std::string& object, const std::string& privilege);
// SYSDATE = local clock + offsetDays.
void setClockOffset(sqlite3* db, double offsetDays);
}  // namespace admin

}  // namespace norva::db::sqlite
