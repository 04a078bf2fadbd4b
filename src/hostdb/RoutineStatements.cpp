#include "hostdb/RoutineStatements.h"

#include <sqlite3.h>

#include <mutex>
#include <unordered_map>

#include "db/DbError.h"

namespace norva::hostdb {
namespace {

constexpr const char* kMarkerFunction = "NORVA_HOSTDB_STATEMENTS";

struct ConnectionCache {
    std::unordered_map<const char*, sqlite3_stmt*> statements;
};

std::mutex registryMutex;
std::unordered_map<sqlite3*, ConnectionCache*>& registry() {
    static std::unordered_map<sqlite3*, ConnectionCache*> caches;
    return caches;
}

void markerBody(sqlite3_context* context, int, sqlite3_value**) { sqlite3_result_null(context); }

void finalizeAll(ConnectionCache& cache) {
    for (auto& [sql, stmt] : cache.statements) sqlite3_finalize(stmt);
    cache.statements.clear();
}

// Closing starts here: letting go of our statements now lets SQLite free the
// connection at once, also when it is closed with sqlite3_close_v2.
int onTrace(unsigned event, void* cachePointer, void*, void*) {
    if (event == SQLITE_TRACE_CLOSE) {
        std::lock_guard lock(registryMutex);
        finalizeAll(*static_cast<ConnectionCache*>(cachePointer));
    }
    return 0;
}

// Runs when the connection is gone: SQLite only frees a connection once all
// its statements are finalized, so there is nothing left to finalize here.
void forgetConnection(void* cachePointer) {
    std::lock_guard lock(registryMutex);
    auto& caches = registry();
    for (auto it = caches.begin(); it != caches.end(); ++it) {
        if (it->second == cachePointer) {
            caches.erase(it);
            break;
        }
    }
    delete static_cast<ConnectionCache*>(cachePointer);
}

ConnectionCache& cacheFor(sqlite3* db) {
    std::lock_guard lock(registryMutex);
    auto& caches = registry();
    auto found = caches.find(db);
    if (found != caches.end()) return *found->second;
    auto* cache = new ConnectionCache;
    int rc = sqlite3_create_function_v2(db, kMarkerFunction, 0, SQLITE_UTF8, cache, markerBody, nullptr, nullptr,
                                        forgetConnection);
    if (rc != SQLITE_OK) {
        // SQLite has already called the destructor on failure.
        throw db::DbError(6550, "cannot prepare host routine statements");
    }
    sqlite3_trace_v2(db, SQLITE_TRACE_CLOSE, onTrace, cache);
    caches.emplace(db, cache);
    return *cache;
}

}  // namespace

sqlite3_stmt* RoutineStatements::get(sqlite3* db, const char* sql) {
    ConnectionCache& cache = cacheFor(db);
    auto found = cache.statements.find(sql);
    if (found != cache.statements.end()) {
        sqlite3_reset(found->second);
        sqlite3_clear_bindings(found->second);
        return found->second;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        // The usual cause is a database without the host's tables.
        std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(stmt);
        throw db::DbError(942, "table or view does not exist (" + message + ")");
    }
    cache.statements.emplace(sql, stmt);
    return stmt;
}

void releaseRoutineStatements(sqlite3* db) {
    std::lock_guard lock(registryMutex);
    auto found = registry().find(db);
    if (found == registry().end()) return;
    finalizeAll(*found->second);
}

}  // namespace norva::hostdb
