#include "db/sqlite/engine/ErrorMapping.h"

#include <sqlite3.h>

#include <cctype>
#include <string>

namespace norva::db::sqlite {
namespace {

// "ORA-01722: invalid number" -> code 1722, text "invalid number".
bool parseOraMessage(const std::string& message, int& code, std::string& text) {
    if (message.size() < 10 || message.compare(0, 4, "ORA-") != 0) return false;
    code = 0;
    for (size_t i = 4; i < 9; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(message[i]))) return false;
        code = code * 10 + (message[i] - '0');
    }
    if (message[9] != ':') return false;
    text = message.substr(message.size() > 10 && message[10] == ' ' ? 11 : 10);
    return true;
}

// The part of a SQLite constraint message after the colon: the table and
// column SQLite names.
std::string detail(const std::string& message) {
    const size_t colon = message.find(": ");
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

bool contains(const std::string& s, const char* part) { return s.find(part) != std::string::npos; }

std::string fileOf(sqlite3* db) {
    const char* name = sqlite3_db_filename(db, "main");
    return name && *name ? name : "(in memory)";
}

}  // namespace

// What SQLite cannot parse or plan past its own fixed limits, though the
// bridge keeps runs of one operator, chained CASEs and NVLs and long unions
// shallow: a nesting the user wrote, named with the limit it passed.
const DbError* pastEngineLimit(const std::string& message) {
    static const struct {
        const char* sqliteText;
        DbError error;
    } limits[] = {
        {"parser stack overflow",
         DbError(3001,
                 "unimplemented feature: nesting deeper than the stand-in's SQL engine parses (its parser "
                 "stack holds 100 entries: about 30 nested function calls or parenthesised operations, 20 "
                 "nested CASE expressions or 8 nested subqueries)")},
        {"Expression tree is too large",
         DbError(3001, "unimplemented feature: expression nested deeper than 1000 levels in the stand-in")},
        {"too many terms in compound SELECT",
         DbError(3001, "unimplemented feature: more than 500 queries joined by set operators in one level")},
        {"too many arguments on function", DbError(939, "too many arguments for function")},
        {"too many columns", DbError(1792, "maximum number of columns in a table or view is 1000")},
        {"string or blob too big", DbError(1489, "result of string concatenation is too long")},
    };
    for (const auto& limit : limits)
        if (contains(message, limit.sqliteText)) return &limit.error;
    return nullptr;
}

DbError namingNesting(const DbError& mapped, const std::string& message, const std::string& deepestNesting) {
    if (mapped.oraCode() != 3001 || deepestNesting.empty()) return mapped;
    if (contains(message, "parser stack overflow"))
        return DbError(3001, "unimplemented feature: " + deepestNesting +
                                 " in one statement, deeper than the stand-in's SQL engine parses (about 8 nested "
                                 "subqueries that read columns of the queries around them, 20 nested CASE "
                                 "expressions, 30 nested function calls or 90 nested parentheses)");
    if (contains(message, "Expression tree is too large"))
        return DbError(3001, "unimplemented feature: " + deepestNesting +
                                 " in one statement, deeper than the 1000 expression levels the stand-in's SQL "
                                 "engine checks (about 249 nested subqueries)");
    return mapped;
}

DbError damagedFileError(const std::string& path) {
    return DbError(1578, "ORACLE data block corrupted (file # '" + path +
                             "'): the stand-in database file is damaged or is not a database");
}

DbError unusableFileError(const std::string& path, const std::string& reason) {
    return DbError(1157, "cannot identify/lock data file '" + path + "' - " + reason);
}

DbError busyError() { return DbError(54, "resource busy and acquire with NOWAIT specified or timeout expired"); }

bool isFatal(int rc) {
    switch (rc & 0xFF) {
        case SQLITE_IOERR:
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN: return true;
        default: return false;
    }
}

DbError oracleErrorFor(sqlite3* db, int rc) {
    const std::string message = sqlite3_errmsg(db);
    int code = 0;
    std::string text;
    if (parseOraMessage(message, code, text)) return DbError(code, text);

    const int extended = sqlite3_extended_errcode(db);
    switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY: return DbError(1, "unique constraint (" + detail(message) + ") violated");
        case SQLITE_CONSTRAINT_NOTNULL: return DbError(1400, "cannot insert NULL into (" + detail(message) + ")");
        case SQLITE_CONSTRAINT_FOREIGNKEY: return DbError(2291, "integrity constraint violated - parent key not found");
        case SQLITE_CONSTRAINT_CHECK: return DbError(2290, "check constraint (" + detail(message) + ") violated");
        default: break;
    }
    switch (rc & 0xFF) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return busyError();
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return damagedFileError(fileOf(db));
        case SQLITE_IOERR: return DbError(1115, "IO error reading block from file '" + fileOf(db) + "': " + message);
        case SQLITE_NOMEM: return DbError(4030, "out of process memory");
        case SQLITE_INTERRUPT: return DbError(1013, "user requested cancel of current operation");
        case SQLITE_READONLY: return DbError(16000, "database or pluggable database open for read-only access");
        case SQLITE_TOOBIG: return DbError(1489, "result of string concatenation is too long");
        default: break;
    }
    if (isFatal(rc)) return DbError(3113, "end-of-file on communication channel");
    if (contains(message, "no such table")) return DbError(942, "table or view does not exist");
    if (contains(message, "no such column") || contains(message, "no such function"))
        return DbError(904, "invalid identifier");
    if (contains(message, "syntax error")) return DbError(900, "invalid SQL statement");
    if (const DbError* limit = pastEngineLimit(message)) return *limit;
    // SQLite's whole-number SUM stops at 64 bits where Oracle's NUMBER goes
    // on: an overflow is refused as one, never an internal error.
    if (contains(message, "integer overflow")) return DbError(1426, "numeric overflow");
    return DbError(600, "internal error code, arguments: [stand-in], [" + message + "]");
}

}  // namespace norva::db::sqlite
