#pragma once

#include <sql.h>

#include <string>
#include <vector>

#include "db/DbError.h"

namespace norva::db::odbc {

// One diagnostic record of an ODBC call.
struct DiagRecord {
    std::string sqlState;  // five characters, "08S01"
    int nativeCode = 0;
    std::string text;  // as the driver wrote it, vendor tags included
};

std::vector<DiagRecord> readDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle);

// The server's error as the module reports it: "ORA-00942: table or view does
// not exist" keeps its code, the "[vendor][ODBC]" tags in front are dropped;
// a message with no ORA code keeps its text and gets code 0.
DbError errorFromDiagnostics(const std::vector<DiagRecord>& records, const std::string& context);

// Whether the record says the session is gone (network failure, server shut
// down, session killed), so that the next use must connect again.
bool meansConnectionLost(const DiagRecord& record);

// Reads the diagnostics of a failed call and throws them as a DbError.
[[noreturn]] void throwDiagnostics(SQLSMALLINT handleType, SQLHANDLE handle, const std::string& context = {});

}  // namespace norva::db::odbc
