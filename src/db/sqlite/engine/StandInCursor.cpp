/*
 * Reads a leased SQLite statement row by row and turns each row into variants typed by the
 * declared columns. The constructor reads the first row, fetch hands it out, and later calls read
 * on only when asked.
 */
#include "db/sqlite/engine/StandInCursor.h"

#include "db/sqlite/engine/ValueBinding.h"

namespace norva::db::sqlite {

StandInCursor::StandInCursor(StandInSession& session, StatementLease lease, std::vector<ColumnInfo> columns)
    : session_(session), lease_(lease), columns_(std::move(columns)) {
    try {
        step();
    } catch (...) {
        // A constructor that throws is never followed by its destructor, so the lease has to go
        // back here.
        session_.release(lease_);
        throw;
    }
}

StandInCursor::~StandInCursor() { session_.release(lease_); }

void StandInCursor::step() {
    const int rc = sqlite3_step(lease_.stmt);
    if (rc == SQLITE_ROW) {
        hasRow_ = true;
    } else if (rc == SQLITE_DONE) {
        hasRow_ = false;
    } else {
        hasRow_ = false;
        throw session_.failure(rc);
    }
}

bool StandInCursor::fetch(std::vector<Variant>& row) {
    // The next row is read only when asked for, so a failing row never
    // swallows the one before it.
    if (consumed_) {
        consumed_ = false;
        step();
    }
    if (!hasRow_) return false;
    const int count = sqlite3_column_count(lease_.stmt);
    row.clear();
    row.reserve(columns_.size());
    for (size_t i = 0; i < columns_.size(); ++i) {
        // A declared column the statement does not yield becomes null, so the row always matches
        // columns() in length.
        if (static_cast<int>(i) >= count) {
            row.push_back(Variant::null());
            continue;
        }
        row.push_back(variantFromSqlite(sqlite3_column_value(lease_.stmt, static_cast<int>(i)), columns_[i].type));
    }
    consumed_ = true;
    return true;
}

}  // namespace norva::db::sqlite
