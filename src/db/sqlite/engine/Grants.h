#pragma once

#include <map>
#include <set>
#include <string>

#include "db/sqlite/Bridge.h"

struct sqlite3;

namespace norva::db::sqlite {

// Object privileges, the small part of Oracle's model the module meets: the
// role NORVA_USER carries the privileges on the host's schemas, and a user
// may hold some directly (the offline point-of-sale user does). A grant names
// an object ("NORVA_PEC.DIA", "NORVA.PKG_NORVA") or a whole schema
// ("NORVA_PEC.*") and a privilege (SELECT, INSERT, UPDATE, DELETE, EXECUTE or
// ALL). Only schemas that some grant names are guarded: a database without
// grants (older files, small test databases) leaves every object open.
class GrantModel {
public:
    static GrantModel load(sqlite3* db);

    // Throws the DbError Oracle gives when none of the grantees (the user and
    // the enabled roles) holds what the statement needs: ORA-00942 for a
    // table the session cannot see at all, ORA-01031 for a change to a table
    // it may only read, ORA-06550/PLS-00201 or ORA-00904 for a routine.
    void check(const Translation& t, const std::set<std::string>& grantees) const;

private:
    bool guarded(const std::string& object) const;
    bool holds(const std::set<std::string>& grantees, const std::string& object, Privilege p) const;
    bool seesAny(const std::set<std::string>& grantees, const std::string& object) const;

    std::set<std::string> guardedSchemas_;
    // grantee -> object or "SCHEMA.*" -> privileges ("ALL" included)
    std::map<std::string, std::map<std::string, std::set<std::string>>> grants_;
};

}  // namespace norva::db::sqlite
