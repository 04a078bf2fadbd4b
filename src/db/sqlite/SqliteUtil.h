#pragma once

#include <sqlite3.h>

#include <string>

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
    Statement& bind(int index, const std::string& text);
    Statement& bind(int index, double value);
    // True while a row is available; throws on an error.
    bool step();
    std::string text(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// Runs statements that return no rows; throws DbError on failure.
void execSql(sqlite3* db, const std::string& sql);

// "name" with any double quote doubled, for names we put into SQL text.
std::string quoteIdentifier(const std::string& name);

}  // namespace norva::db::sqlite
