#pragma once

#include <string>

#include "db/Driver.h"

namespace norva::db::odbc::test {

// The driver names the tests' own odbcinst.ini registers.
inline constexpr const char* kSqliteDriverName = "Norva Test SQLite";
inline constexpr const char* kPgDriverName = "Norva Test PostgreSQL";
inline constexpr const char* kBrokenDriverName = "Norva Test Broken";  // its library does not exist

// A temporary folder holding odbcinst.ini / odbc.ini, with ODBCSYSINI and
// ODBCINI pointed at it before the first ODBC call, so the tests need no
// system-wide set-up. Made once per process; also registers the ODBC driver.
const std::string& odbcTestFolder();

// Connection params for a SQLite database file in the test folder, chosen by
// the registry's rules (its name does not end in ".db", so ODBC drives it).
ConnectionParams sqliteParams(const std::string& fileName);

}  // namespace norva::db::odbc::test
