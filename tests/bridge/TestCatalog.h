#pragma once

#include <string>
#include <vector>

#include "db/sqlite/Bridge.h"

struct sqlite3;

namespace norva::db::sqlite::testing {

// The host tables and routines the module's statements use, declared with
// their Oracle types as the stand-in stores them.
class TestCatalog : public Catalog {
public:
    TestCatalog();
    const CatalogTable* findTable(const std::string& schema, const std::string& name) const override;
    const CatalogRoutine* findRoutine(const std::string& dottedName) const override;

    // Creates every table in db (no rows), declared as the stand-in does.
    void createTables(sqlite3* db) const;

private:
    struct Declared {
        std::string schema, name;
        std::vector<std::pair<std::string, std::string>> columns;  // name, Oracle type text
    };
    std::vector<Declared> declared_;
    std::vector<CatalogTable> tables_;
    std::vector<CatalogRoutine> routines_;
};

// Reads an Oracle type text ("NUMBER(5,2)", "VARCHAR2(40)", "DATE", optionally
// followed by " NOT NULL") as the driver's catalogue reports it.
CatalogColumn columnFromDeclaredType(const std::string& name, const std::string& declared);

}  // namespace norva::db::sqlite::testing
