#include "db/sqlite/engine/RoutineMemo.h"

#include <sqlite3.h>

#include <cstring>

namespace norva::db::sqlite {
namespace {

// What one remembered result costs beyond its key and text: the hash node,
// the Variant and the allocator's share.
constexpr size_t kEntryOverhead = 96;

void appendBytes(std::string& key, const void* bytes, size_t size) {
    key.append(static_cast<const char*>(bytes), size);
}

// The data version SQLite keeps for one database of the connection: it moves
// on with every commit, this connection's or another's; -1 when it cannot be
// read.
int64_t dataVersion(sqlite3* db, const char* schema) {
    unsigned version = 0;
    if (sqlite3_file_control(db, schema, SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return -1;
    return version;
}

}  // namespace

std::string RoutineMemo::keyOf(int argc, sqlite3_value** argv) {
    std::string key;
    for (int i = 0; i < argc; ++i) {
        const int type = sqlite3_value_type(argv[i]);
        key.push_back(static_cast<char>(type));
        switch (type) {
            case SQLITE_INTEGER: {
                const sqlite3_int64 v = sqlite3_value_int64(argv[i]);
                appendBytes(key, &v, sizeof v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_value_double(argv[i]);
                appendBytes(key, &v, sizeof v);
                break;
            }
            case SQLITE_TEXT:
            case SQLITE_BLOB: {
                const void* data = type == SQLITE_TEXT ? static_cast<const void*>(sqlite3_value_text(argv[i]))
                                                       : sqlite3_value_blob(argv[i]);
                const uint32_t size = static_cast<uint32_t>(sqlite3_value_bytes(argv[i]));
                appendBytes(key, &size, sizeof size);
                if (size) appendBytes(key, data, size);
                break;
            }
            default: break;  // NULL: the type says it all
        }
    }
    return key;
}

RoutineMemo::DataState RoutineMemo::dataStateOf(sqlite3* db) {
    DataState s;
    if (sqlite3_txn_state(db, "main") == SQLITE_TXN_WRITE) return s;
    s.mainVersion = dataVersion(db, "main");
    s.usable = s.mainVersion >= 0;
    return s;
}

bool RoutineMemo::current(sqlite3* db) {
    const DataState now = dataStateOf(db);
    if (!now.usable) {
        clear();
        state_ = now;
        return false;
    }
    if (!state_.usable || !(now == state_)) {
        clear();
        state_ = now;
    }
    return true;
}

void RoutineMemo::clear() {
    results_.clear();
    bytesHeld_ = 0;
}

const Variant* RoutineMemo::find(sqlite3* db, const std::string& key) {
    if (!current(db)) return nullptr;
    const auto found = results_.find(key);
    return found == results_.end() ? nullptr : &found->second;
}

void RoutineMemo::remember(sqlite3* db, std::string key, const Variant& result) {
    if (!current(db)) return;
    const size_t cost = key.size() + (result.isText() ? result.asString().size() : 0) + kEntryOverhead;
    if (bytesHeld_ + cost > budgetBytes_) clear();
    if (cost > budgetBytes_) return;
    bytesHeld_ += cost;
    results_.insert_or_assign(std::move(key), result);
}

}  // namespace norva::db::sqlite
