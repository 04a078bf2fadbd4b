#include "db/sqlite/engine/SqliteUtil.h"

#include "db/DbError.h"

namespace norva::db::sqlite {

Statement::Statement(sqlite3* db, const std::string& sql) : db_(db) {
    if (sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
        throw DbError(0, std::string("stand-in database: ") + sqlite3_errmsg(db));
}

Statement& Statement::checked(int rc) {
    if (rc != SQLITE_OK) throw DbError(0, std::string("stand-in database: ") + sqlite3_errmsg(db_));
    return *this;
}

Statement& Statement::bind(int index, const std::string& text) {
    return checked(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
}

Statement& Statement::bind(int index, double value) { return checked(sqlite3_bind_double(stmt_, index, value)); }

Statement& Statement::bind(int index, std::int64_t value) { return checked(sqlite3_bind_int64(stmt_, index, value)); }

Statement& Statement::bind(int index, const std::vector<std::uint8_t>& blob) {
    return checked(sqlite3_bind_blob(stmt_, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT));
}

Statement& Statement::bindNull(int index) { return checked(sqlite3_bind_null(stmt_, index)); }

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw DbError(0, std::string("stand-in database: ") + sqlite3_errmsg(db_));
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const {
    const unsigned char* t = sqlite3_column_text(stmt_, column);
    return t ? reinterpret_cast<const char*>(t) : "";
}

void execSql(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errmsg(db);
        sqlite3_free(error);
        throw DbError(0, "stand-in database: " + message);
    }
}

}  // namespace norva::db::sqlite
