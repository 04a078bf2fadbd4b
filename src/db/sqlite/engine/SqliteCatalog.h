#pragma once

#include <map>
#include <memory>
#include <string>

#include "db/sqlite/Bridge.h"
#include "db/sqlite/engine/Routines.h"

struct sqlite3;

namespace norva::db::sqlite {

// The names a stand-in database offers to Oracle SQL: its tables and views
// ("S.T" read as schema S, table T) with their declared Oracle types, the
// session table NORVA.CLAUSULA_IN, and the host routines. The stand-in's own
// system tables are left out.
class SqliteCatalog : public Catalog {
public:
    SqliteCatalog(sqlite3* db, const RoutineSet& routines);

    const CatalogTable* findTable(const std::string& schema, const std::string& name) const override;
    const CatalogRoutine* findRoutine(const std::string& dottedName) const override;

    // "NORVA.PKG_NORVA.GET_EMPRESA" -> "NORVA__PKG_NORVA__GET_EMPRESA".
    static std::string sqliteRoutineName(const std::string& oracleName);
    // "NUMBER(5,2)", "VARCHAR2(40)", "DATE", ... into a column's type.
    static CatalogColumn parseColumn(const std::string& name, const std::string& declaredType);

private:
    void addTable(CatalogTable table);

    std::map<std::string, CatalogTable> tables_;  // key "SCHEMA.NAME"
    std::map<std::string, CatalogRoutine> routines_;
};

// The session table every connection creates; also in every catalogue.
constexpr const char* kClausulaInTable = "NORVA.CLAUSULA_IN";
constexpr const char* kClausulaInColumns = "(CHAVE NUMBER(10), NUMERO NUMBER, DATA DATE, CARACTER VARCHAR2(4000))";

}  // namespace norva::db::sqlite
