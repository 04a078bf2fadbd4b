/*
 * Gives the tests a temporary folder, a SQLite connection and a text dump of the host tables.
 * TempDir and Db tie cleanup to their destructors, so a test that ends early still removes its
 * folder and closes its database. Db turns failed opens and statements into std::runtime_error,
 * with the SQL in the message where there is one.
 */
#include "TestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace norva::hostdb::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hostdb-test-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so it needs a writable buffer, and the path is
    // final only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code overload reports a failed removal without throwing; an exception leaving a
    // destructor would end the test program.
    std::filesystem::remove_all(path_, ignored);
}

Db::Db(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
}

Db::~Db() { sqlite3_close(db_); }

void Db::exec(const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // SQLite allocated the message and may leave it null, so it is copied before sqlite3_free
        // releases it.
        std::string text = message ? message : "";
        sqlite3_free(message);
        throw std::runtime_error(text + " in: " + sql);
    }
}

std::vector<std::string> Db::column(const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    std::vector<std::string> values;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        // The text pointer is valid only until the next step, so the value is copied now.
        values.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    sqlite3_finalize(stmt);
    return values;
}

// Reads the first row only. A NULL arrives as "" and makes std::stoll throw std::invalid_argument.
long long Db::number(const std::string& sql) {
    std::vector<std::string> values = column(sql);
    if (values.empty()) throw std::runtime_error("no row: " + sql);
    return std::stoll(values.front());
}

std::string dumpHostTables(sqlite3* db) {
    std::string dump;
    sqlite3_stmt* tables = nullptr;
    sqlite3_prepare_v2(db,
                       "SELECT name FROM sqlite_schema WHERE type = 'table' AND name LIKE '%.%'"
                       " ORDER BY name",
                       -1, &tables, nullptr);
    while (sqlite3_step(tables) == SQLITE_ROW) {
        std::string name = reinterpret_cast<const char*>(sqlite3_column_text(tables, 0));
        dump += "[" + name + "]\n";
        sqlite3_stmt* rows = nullptr;
        // The table name itself contains a dot; without the quotes SQLite would read it as schema
        // and table.
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + name + "\" ORDER BY 1, 2, 3").c_str(), -1, &rows, nullptr);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            for (int c = 0; c < sqlite3_column_count(rows); ++c) {
                const void* bytes = sqlite3_column_blob(rows, c);
                int size = sqlite3_column_bytes(rows, c);
                // The explicit size keeps zero bytes inside a value. A zero-length BLOB has a null
                // pointer too, so it also shows as "<null>".
                dump += bytes ? std::string(static_cast<const char*>(bytes), size) : "<null>";
                dump += '|';
            }
            dump += '\n';
        }
        sqlite3_finalize(rows);
    }
    sqlite3_finalize(tables);
    return dump;
}

}  // namespace norva::hostdb::test
