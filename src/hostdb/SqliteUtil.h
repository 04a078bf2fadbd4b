#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace norva::hostdb {

// Small helpers over the SQLite C API for the schema and the demo builder,
// which write the database directly rather than through the Oracle bridge.
// Failures throw std::runtime_error with SQLite's message.

void execScript(sqlite3* db, const char* sql);

using Bytes = std::vector<uint8_t>;
// NULL, an integer, a real, a text or a blob.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, Bytes>;

// One prepared statement, finalized on destruction.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(int index, const SqlValue& value);  // 1-based
    // Runs the statement once: true when a row is ready to read.
    bool step();
    void reset();
    sqlite3_stmt* handle() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

// A prepared INSERT into one table, run once per row.
class Insert {
public:
    Insert(sqlite3* db, const std::string& table, std::initializer_list<const char*> columns);
    void row(std::initializer_list<SqlValue> values);

private:
    size_t columnCount_;
    Statement stmt_;
};

}  // namespace norva::hostdb
