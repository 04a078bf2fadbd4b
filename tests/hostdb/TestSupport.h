#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

namespace norva::hostdb::test {

// A fresh folder under the system's temporary folder, removed afterwards.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// An open SQLite connection, closed afterwards.
class Db {
public:
    explicit Db(const std::string& path = ":memory:");
    ~Db();
    sqlite3* get() const { return db_; }
    void exec(const std::string& sql);
    // Column 0 of each row, as text ("" for NULL).
    std::vector<std::string> column(const std::string& sql);
    long long number(const std::string& sql);

private:
    sqlite3* db_ = nullptr;
};

// Every row of every host table (not the login tables), as text.
std::string dumpHostTables(sqlite3* db);

}  // namespace norva::hostdb::test
