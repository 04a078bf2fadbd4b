/*
 * Builds a throwaway ODBC configuration for the test process and hands out connection params that
 * point into it. The set-up runs on the first call of odbcTestFolder, and sqliteParams goes
 * through that call, so using either one is enough to have the environment ready.
 */
#include "OdbcTestEnv.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "db/odbc/OdbcDriver.h"

namespace norva::db::odbc::test {

namespace {

std::string makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "norva-odbc-XXXXXX").string();
    // mkdtemp replaces the six X's inside pattern itself, so the paths built below use the real
    // folder name.
    if (!mkdtemp(pattern.data())) std::abort();
    std::ofstream ini(pattern + "/odbcinst.ini");
    ini << "[" << kSqliteDriverName << "]\nDriver=" << NORVA_SQLITE_ODBC_DRIVER << "\n\n";
    ini << "[" << kPgDriverName << "]\nDriver=" << NORVA_PG_ODBC_DRIVER << "\n\n";
    ini << "[" << kBrokenDriverName << "]\nDriver=" << pattern << "/missing-driver.so\n";
    std::ofstream(pattern + "/odbc.ini").flush();
    setenv("ODBCSYSINI", pattern.c_str(), 1);
    setenv("ODBCINI", (pattern + "/odbc.ini").c_str(), 1);
    registerOdbcDriver();
    // Held outside any static object: those are gone when atexit handlers run.
    static const std::string* const forCleanup = new std::string(pattern);
    std::atexit([] { std::filesystem::remove_all(*forCleanup); });
    return pattern;
}

}  // namespace

const std::string& odbcTestFolder() {
    static const std::string folder = makeFolder();
    return folder;
}

ConnectionParams sqliteParams(const std::string& fileName) {
    ConnectionParams p;
    p.set(ConnectionParams::kDatabase, odbcTestFolder() + "/" + fileName);
    p.set(ConnectionParams::kUserName, "norva");
    p.set(ConnectionParams::kPassword, "Pw-not-shown-42");
    p.set(kOdbcDriverParam, kSqliteDriverName);
    // %SERVER% stands for the kDatabase value, which for SQLite is the full path of the file.
    p.set(kOdbcTemplateParam, "DRIVER={%DRIVER%};Database=%SERVER%;UID=%USER%;PWD=%PASSWORD%");
    return p;
}

}  // namespace norva::db::odbc::test
