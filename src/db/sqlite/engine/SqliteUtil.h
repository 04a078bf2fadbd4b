#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "db/SqlQuote.h"

namespace norva::db::sqlite {

// A prepared statement that finalizes itself, so no path out of a function
// leaks one.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    sqlite3_stmt* get() const { return stmt_; }
    // Indexes are 1-based; a value SQLite refuses throws.
    Statement& bind(int index, const std::string& text);
    Statement& bind(int index, double value);
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, const std::vector<std::uint8_t>& blob);
    Statement& bindNull(int index);
    // True while a row is available; throws on an error.
    bool step();
    // Ready to run again with new values: the statement is prepared once per
    // table however many rows it writes.
    void reset();
    std::string text(int column) const;

private:
    Statement& checked(int rc);

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs statements that return no rows; throws DbError on failure.
void execSql(sqlite3* db, const std::string& sql);

}  // namespace norva::db::sqlite
