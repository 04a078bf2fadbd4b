#pragma once

#include <memory>
#include <string>

#include "db/sqlite/Bridge.h"
#include "db/sqlite/engine/Routines.h"
#include "db/sqlite/engine/SqliteCatalog.h"

struct sqlite3;

namespace norva::db::sqlite {

// What all sessions on one database file share: its catalogue and the
// translations made against it. The schema does not change while the
// program runs, so reading it once per file saves every later connect and
// statement that work.
struct SharedDatabase {
    std::shared_ptr<const SqliteCatalog> catalog;
    std::shared_ptr<TranslationCache> translations;
};

// The shared state for the file `db` has open, built on first use. A file
// whose schema changed since (or one replaced by another) gets a new one.
std::shared_ptr<SharedDatabase> sharedDatabaseFor(sqlite3* db, const std::string& path, const RoutineSet& routines);

}  // namespace norva::db::sqlite
