#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "db/Variant.h"

struct sqlite3;
struct sqlite3_value;

namespace norva::db::sqlite {

// The results of one deterministic routine on one connection, by argument
// tuple. A report statement calls such a routine several times per row (its
// flattened form copies the call into DISTINCT and a window, and the totals
// ask for the same texts again), and each call runs a query.
//
// A result is served only while the rows it was read from cannot have
// changed: the memo forgets everything when the connection's data moves on
// (a committed change of this or any other connection, or any statement of
// this one that changed rows), and neither serves nor keeps anything while a
// write transaction is open on the connection, since a row written there may
// still be rolled back or changed again by the statement now running. Reads
// are the case that matters: the report only reads while it runs.
//
// Memory is bounded: when the results held pass the budget, all are dropped
// and the memo fills again from the calls that follow.
class RoutineMemo {
public:
    static constexpr size_t kDefaultBudgetBytes = 8u << 20;

    explicit RoutineMemo(size_t budgetBytes = kDefaultBudgetBytes) : budgetBytes_(budgetBytes) {}

    // The arguments as a key: each one's storage class and exact bytes, so
    // two tuples share a key only when SQLite would pass the same values.
    static std::string keyOf(int argc, sqlite3_value** argv);

    // The remembered result for key, or nullptr when there is none or the
    // memo may not be used now on db.
    const Variant* find(sqlite3* db, const std::string& key);
    // Keeps result for key when the memo may be used now on db.
    void remember(sqlite3* db, std::string key, const Variant& result);

    size_t bytesHeld() const { return bytesHeld_; }
    size_t size() const { return results_.size(); }

private:
    // What identifies the connection's data: its row changes so far and the
    // data version of its main and temporary databases. An attached database
    // or an open write transaction leaves the memo unusable (`usable` false).
    struct DataState {
        int64_t totalChanges = -1;
        int64_t mainVersion = -1;
        int64_t tempVersion = -1;  // -1 while the connection has no temporary database
        bool usable = false;
        bool operator==(const DataState& o) const {
            return totalChanges == o.totalChanges && mainVersion == o.mainVersion && tempVersion == o.tempVersion;
        }
    };
    static DataState dataStateOf(sqlite3* db);
    // Drops every result when the data moved on; false when the memo may not
    // be used now.
    bool current(sqlite3* db);
    void clear();

    size_t budgetBytes_;
    size_t bytesHeld_ = 0;
    DataState state_;
    std::unordered_map<std::string, Variant> results_;
};

}  // namespace norva::db::sqlite
