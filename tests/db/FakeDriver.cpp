/*
 * Answers the driver interface from one process-wide FakeDatabase instead of a server. A test
 * resets that state first, which also registers the driver, and then fills in columns, rows or a
 * failure message. Connecting gives a session that logs the statements it receives and hands the
 * prepared result to a cursor.
 */
#include "FakeDriver.h"

#include "db/DbError.h"

namespace norva::db::test {

namespace {

class FakeCursor : public Cursor {
public:
    // The cursor holds its own copy of the result, so rows changed by a test show up at the next
    // openQuery, not in an open cursor.
    FakeCursor(std::vector<ColumnInfo> columns, std::vector<std::vector<Variant>> rows)
        : columns_(std::move(columns)), rows_(std::move(rows)) {}
    const std::vector<ColumnInfo>& columns() const override { return columns_; }
    bool fetch(std::vector<Variant>& row) override {
        if (next_ >= rows_.size()) return false;
        row = rows_[next_++];
        return true;
    }

private:
    std::vector<ColumnInfo> columns_;
    std::vector<std::vector<Variant>> rows_;
    size_t next_ = 0;
};

class FakeSession : public Session {
public:
    std::unique_ptr<Cursor> openQuery(const std::string& sql, const std::vector<Param>& params) override {
        auto& db = fakeDatabase();
        db.queries.push_back({sql, params});
        return std::make_unique<FakeCursor>(db.columns, db.rows);
    }
    int64_t execute(const std::string& sql, const std::vector<Param>& params) override {
        auto& db = fakeDatabase();
        db.executes.push_back({sql, params});
        return db.rowsAffected;
    }
    bool alive() const override { return fakeDatabase().alive; }
};

class FakeDriver : public Driver {
public:
    std::string id() const override { return kFakeDriverId; }
    std::unique_ptr<Session> connect(const ConnectionParams& params) override {
        auto& db = fakeDatabase();
        // Thrown before the counters change, so a failed connect leaves connects and
        // lastConnectParams untouched.
        if (!db.failMessage.empty()) throw DbError(db.failCode, db.failMessage);
        ++db.connects;
        db.lastConnectParams = params;
        db.alive = true;
        return std::make_unique<FakeSession>();
    }
};

}  // namespace

FakeDatabase& fakeDatabase() {
    static FakeDatabase db;
    return db;
}

FakeDatabase& resetFakeDatabase() {
    // A static initialiser runs once, so repeated resets do not add the factory again.
    static const bool registered = [] {
        DriverRegistry::add(kFakeDriverId, [] { return std::make_unique<FakeDriver>(); });
        return true;
    }();
    (void)registered;
    // Assigned in place, so pointers held by fixtures stay valid.
    fakeDatabase() = FakeDatabase{};
    return fakeDatabase();
}

}  // namespace norva::db::test
