#pragma once

#include <string>

struct sqlite3;

namespace norva::db::sqlite {

// The stand-in's own tables, beside the host schema: users, roles, role
// grants and settings. They hold password hashes only, and the catalogue
// hides them from SQL so no statement can read the hashes.
constexpr const char* kUsersTable = "NORVA$USERS";
constexpr const char* kRolesTable = "NORVA$ROLES";
constexpr const char* kGrantsTable = "NORVA$ROLE_GRANTS";
constexpr const char* kObjectGrantsTable = "NORVA$OBJECT_GRANTS";
constexpr const char* kSettingsTable = "NORVA$SETTINGS";
constexpr const char* kClockOffsetSetting = "CLOCK_OFFSET_DAYS";

bool isSystemTable(const std::string& name);

// True when the user exists and the password matches its hash.
bool passwordMatches(sqlite3* db, const std::string& upperUser, const std::string& password);

enum class RoleCheck { Enabled, NotGranted, WrongPassword };
RoleCheck checkRole(sqlite3* db, const std::string& upperUser, const std::string& upperRole,
                    const std::string& password);

// 0 when the database stores no offset.
double storedClockOffset(sqlite3* db);

}  // namespace norva::db::sqlite
