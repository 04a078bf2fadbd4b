#include "hostdb/SqliteUtil.h"

#include <stdexcept>

namespace norva::hostdb {
namespace {

void bindValue(Statement& stmt, int index, const SqlValue& value) {
    if (std::holds_alternative<std::monostate>(value))
        stmt.bindNull(index);
    else if (auto* i = std::get_if<int64_t>(&value))
        stmt.bind(index, *i);
    else if (auto* d = std::get_if<double>(&value))
        stmt.bind(index, *d);
    else if (auto* s = std::get_if<std::string>(&value))
        stmt.bind(index, *s);
    else if (auto* b = std::get_if<Bytes>(&value))
        stmt.bind(index, *b);
}

std::string insertText(const std::string& table, std::initializer_list<const char*> columns) {
    std::string names, marks;
    for (const char* column : columns) {
        if (!names.empty()) {
            names += ", ";
            marks += ", ";
        }
        names += column;
        marks += "?";
    }
    return "INSERT INTO " + db::quoteIdentifier(table) + " (" + names + ") VALUES (" + marks + ")";
}

}  // namespace

Insert::Insert(sqlite3* db, const std::string& table, std::initializer_list<const char*> columns)
    : columnCount_(columns.size()), stmt_(db, insertText(table, columns)) {}

void Insert::row(std::initializer_list<SqlValue> values) {
    if (values.size() != columnCount_) throw std::logic_error("Insert::row: wrong number of values");
    int index = 1;
    for (const SqlValue& value : values) bindValue(stmt_, index++, value);
    stmt_.step();
    stmt_.reset();
}

}  // namespace norva::hostdb
