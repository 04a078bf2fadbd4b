#pragma once

struct sqlite3;
struct sqlite3_stmt;

namespace norva::hostdb {

// Prepared statements of the host routines, kept per connection: the report
// calls some routines once per half carcass, so preparing their statements on
// every call would cost more than running them.
//
// The cache follows its connection's life: when the connection starts to
// close (its close trace event) the statements are finalized, so they never
// keep it open; a marker function's destructor, which SQLite calls once the
// connection is gone, drops the cache, so a new connection that reuses the
// address starts empty. The close event is the connection's one trace
// callback: nothing else in the stand-in sets one.
class RoutineStatements {
public:
    // The statement for sql (a string literal: its address is the key),
    // prepared on first use, reset and with its bindings cleared. Throws
    // DbError when SQLite refuses it.
    static sqlite3_stmt* get(sqlite3* db, const char* sql);
};

// Finalizes the statements cached for db; they are prepared again on next use.
void releaseRoutineStatements(sqlite3* db);

}  // namespace norva::hostdb
