#pragma once

struct sqlite3;

namespace norva::hostdb {

// Creates the host's tables in a stand-in database: the company, production,
// warehouse and slaughter tables the report reads, the tables behind the host
// routines (per-record destinations, anomalies, user-company permissions), and
// the indexes a full plant day needs. Tables are named "SCHEMA.TABLE" and their
// columns carry Oracle type names, as the stand-in's catalogue expects.
// Throws std::runtime_error when SQLite refuses a statement (for instance when
// the tables already exist).
void createSchema(sqlite3* db);

}  // namespace norva::hostdb
