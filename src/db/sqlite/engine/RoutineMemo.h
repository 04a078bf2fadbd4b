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
// changed. It is read from the main database (see Routine::deterministic), so
// the memo forgets everything when main's data version moves on (a commit of
// this or any other connection), and neither serves nor keeps anything while
// a write transaction is open on main, since a row written there may still be
// rolled back or changed again by the statement now running. Writes to the
// connection's temporary tables (the keyed lists a report fills between its
// statements) leave the results standing.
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
    // What identifies the main database's data: its data version, unless a
    // write transaction is open on it (`usable` false).
    struct DataState {
        int64_t mainVersion = -1;
        bool usable = false;
        bool operator==(const DataState& o) const { return mainVersion == o.mainVersion; }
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
