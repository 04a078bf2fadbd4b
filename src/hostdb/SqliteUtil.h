#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <variant>
#include <vector>

#include "db/sqlite/engine/SqliteUtil.h"

namespace norva::hostdb {

// Small helpers over the SQLite C API for the schema and the demo builder,
// which write the database directly rather than through the Oracle bridge.
// Failures throw DbError with SQLite's message.

using db::sqlite::execSql;
using db::sqlite::Statement;

using Bytes = std::vector<uint8_t>;
// NULL, an integer, a real, a text or a blob.
using SqlValue = std::variant<std::monostate, int64_t, double, std::string, Bytes>;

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
