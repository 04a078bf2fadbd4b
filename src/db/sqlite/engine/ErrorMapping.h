#pragma once

#include <string>

#include "db/DbError.h"

struct sqlite3;

namespace norva::db::sqlite {

// The Oracle error for the last SQLite failure on `db` with result code
// `rc`: a built-in's own "ORA-nnnnn: text" comes back as it was raised; a
// SQLite condition becomes the error Oracle gives for the same condition.
DbError oracleErrorFor(sqlite3* db, int rc);

// Oracle's error for a SQLite message saying a statement passes one of
// SQLite's fixed limits (parser depth, expression depth, compound size,
// arguments, columns, length), or null when the message says something else.
const DbError* pastEngineLimit(const std::string& sqliteMessage);

// `mapped` (the error for `sqliteMessage`) naming the construct the
// statement nests deepest when SQLite refused it for its nesting.
DbError namingNesting(const DbError& mapped, const std::string& sqliteMessage, const std::string& deepestNesting);

// The errors for a stand-in database file that cannot serve: Oracle's codes
// for the same situation, each naming the file and what is wrong with it.
DbError damagedFileError(const std::string& path);                              // not a database, or malformed
DbError unusableFileError(const std::string& path, const std::string& reason);  // cannot open or lock
DbError busyError();                                                            // another writer holds it

// True for failures after which the database file can no longer be trusted
// (I/O error, corruption): the session then reports itself dead.
bool isFatal(int rc);

}  // namespace norva::db::sqlite
