#include "db/sqlite/engine/Grants.h"

#include <sqlite3.h>

#include "db/DbError.h"
#include "db/sqlite/engine/SqliteUtil.h"
#include "db/sqlite/engine/SystemTables.h"

namespace norva::db::sqlite {
namespace {

const char* nameOf(Privilege p) {
    switch (p) {
        case Privilege::Select: return "SELECT";
        case Privilege::Insert: return "INSERT";
        case Privilege::Update: return "UPDATE";
        case Privilege::Delete: return "DELETE";
        case Privilege::Execute: return "EXECUTE";
    }
    return "";
}

std::string schemaOf(const std::string& object) {
    const auto dot = object.find('.');
    return dot == std::string::npos ? std::string() : object.substr(0, dot);
}

bool tableExists(sqlite3* db, const char* table) {
    Statement q(db, "SELECT 1 FROM sqlite_schema WHERE type = 'table' AND name = ?1");
    q.bind(1, std::string(table));
    return q.step();
}

}  // namespace

GrantModel GrantModel::load(sqlite3* db) {
    GrantModel model;
    if (!tableExists(db, kObjectGrantsTable)) return model;
    Statement q(db, std::string("SELECT GRANTEE, OBJECT_NAME, PRIVILEGE FROM ") + quoteIdentifier(kObjectGrantsTable));
    while (q.step()) {
        const std::string object = q.text(1);
        model.grants_[q.text(0)][object].insert(q.text(2));
        model.guardedSchemas_.insert(schemaOf(object));
    }
    return model;
}

bool GrantModel::guarded(const std::string& object) const { return guardedSchemas_.count(schemaOf(object)) != 0; }

bool GrantModel::holds(const std::set<std::string>& grantees, const std::string& object, Privilege p) const {
    for (const auto& grantee : grantees) {
        const auto g = grants_.find(grantee);
        if (g == grants_.end()) continue;
        for (const std::string& key : {object, schemaOf(object) + ".*"}) {
            const auto o = g->second.find(key);
            if (o != g->second.end() && (o->second.count("ALL") || o->second.count(nameOf(p)))) return true;
        }
    }
    return false;
}

bool GrantModel::seesAny(const std::set<std::string>& grantees, const std::string& object) const {
    for (Privilege p : {Privilege::Select, Privilege::Insert, Privilege::Update, Privilege::Delete})
        if (holds(grantees, object, p)) return true;
    return false;
}

void GrantModel::check(const Translation& t, const std::set<std::string>& grantees) const {
    if (guardedSchemas_.empty()) return;
    for (const ObjectUse& use : t.uses) {
        if (!guarded(use.object) || holds(grantees, use.object, use.privilege)) continue;
        if (use.privilege == Privilege::Execute) {
            // Oracle does not tell a routine one may not run from one that
            // does not exist.
            if (t.kind == StatementKind::Block)
                throw DbError(6550, "line 1, column 7:\nPLS-00201: identifier '" + use.object + "' must be declared");
            throw DbError(904, "\"" + use.object + "\": invalid identifier");
        }
        // A table one may read but not change is "insufficient privileges";
        // one the session holds nothing on does not exist for it.
        if (use.privilege != Privilege::Select && seesAny(grantees, use.object))
            throw DbError(1031, "insufficient privileges");
        throw DbError(942, "table or view does not exist");
    }
}

}  // namespace norva::db::sqlite
