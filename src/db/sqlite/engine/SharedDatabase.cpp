#include "db/sqlite/engine/SharedDatabase.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <mutex>

#include "db/sqlite/engine/SqliteUtil.h"

namespace norva::db::sqlite {
namespace {

// The file's identity and schema version: a schema change, or another file
// put at the same path, gives another key.
std::string cacheKey(sqlite3* db, const std::string& path, const RoutineSet& routines) {
    std::error_code ec;
    std::string key = std::filesystem::weakly_canonical(path, ec).string();
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) key += "#" + std::to_string(info.st_ino);
    Statement version(db, "PRAGMA schema_version");
    key += "#" + (version.step() ? version.text(0) : std::string("?"));
    for (const Routine& r : routines) key += "#" + r.oracleName;
    return key;
}

}  // namespace

std::shared_ptr<SharedDatabase> sharedDatabaseFor(sqlite3* db, const std::string& path, const RoutineSet& routines) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<SharedDatabase>> cache;
    const std::string key = cacheKey(db, path, routines);
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto shared = std::make_shared<SharedDatabase>();
    shared->catalog = std::make_shared<SqliteCatalog>(db, routines);
    shared->translations = std::make_shared<TranslationCache>(*shared->catalog);
    cache[key] = shared;
    return shared;
}

}  // namespace norva::db::sqlite
