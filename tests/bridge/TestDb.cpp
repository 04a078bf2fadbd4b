/*
 * Opens an in-memory SQLite database, fills it with the catalogue's tables and the functions
 * translated statements call, and runs Oracle statements on it. A statement passes through
 * translate, which gives a list of SQLite texts with their parameter names; each is then prepared,
 * bound and stepped on the one connection. The same catalogue creates the tables and guides the
 * translation, so both work from one set of declarations. Rows come back as text, and a statement
 * that fails to prepare or run ends in std::runtime_error.
 */
#include "TestDb.h"

#include <sqlite3.h>

#include <stdexcept>

#include "db/sqlite/engine/OracleBuiltins.h"

namespace norva::db::sqlite::testing {

namespace {

void returnNull(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_null(ctx); }
void returnOne(sqlite3_context* ctx, int, sqlite3_value**) { sqlite3_result_int(ctx, 1); }
// Reads argv[0] without looking at the count, so it can be registered only for one argument or
// more.
void returnFirstArg(sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_value(ctx, argv[0]); }
// The destinations of a carcass: "D" followed by its id, per side asked.
void concatenaDestino(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // Id 7 with side 'E' gives D7E; with no side, or a NULL one, it gives D7.
    std::string text = "D" + std::to_string(sqlite3_value_int64(argv[0]));
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        text += reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
    }
    // SQLITE_TRANSIENT makes SQLite take its own copy, which is needed because text is destroyed
    // when this function returns.
    sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
}
// The second argument minus the first: 10 and 12.5 give 2.5, and swapping them gives -2.5.
void differenceInDays(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_double(ctx, sqlite3_value_double(argv[1]) - sqlite3_value_double(argv[0]));
}
void hoursOf(sqlite3_context* ctx, int, sqlite3_value** argv) {
    sqlite3_result_double(ctx, sqlite3_value_double(argv[0]) * 24);
}

}  // namespace

// state_ is filled in before its address goes to registerOracleBuiltins. It is a member of this
// object, which cannot be copied, so the address and the connection keep one owner.
TestDb::TestDb() {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open sqlite");
    catalog_.createTables(db_);
    state_.db = db_;
    state_.userName = "TESTER";
    registerOracleBuiltins(db_, &state_);
    struct Fn {
        const char* name;
        int args;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    // SQLite finds a function by name and argument count, so a call with another count fails to
    // prepare. The count -1 accepts any number of arguments.
    const Fn fns[] = {
        {"NORVA__PKG_NORVA__SET_EMPRESA", 1, returnNull},
        {"NORVA__PKG_NORVA__GET_EMPRESA", 0, returnOne},
        {"NORVA__SET_NLS_PARAMETERS", 0, returnNull},
        {"NORVA__PERMISSAO_EMPRESA", 1, returnOne},
        {"NORVA__DIFERENCA_DATA_HORA", 2, differenceInDays},
        {"NORVA__HORAS", 1, hoursOf},
        {"NORVA_PEC__PKG_DESTINO_ABATE__CONCATENA_DESTINO", -1, concatenaDestino},
        {"NORVA_PEC__PKG_HISTORICO_ANOMALIA__CONCATENA_ANOMALIAS_PONTO_CTRL", 5, returnNull},
        {"NORVA_PEC__PKG_LOTE_ABATE__NOME_PECUARISTA_LOTE", 1, returnFirstArg},
        {"NORVA_PEC__PKG_LOTE_ABATE__PROPRIEDADE_RURAL_LOTE", 1, returnFirstArg},
    };
    for (const Fn& f : fns) {
        sqlite3_create_function(db_, f.name, f.args, SQLITE_UTF8, nullptr, f.fn, nullptr, nullptr);
    }
    // SQLite's LIKE ignores the case of ASCII letters unless told otherwise, while Oracle's
    // respects it.
    exec("PRAGMA case_sensitive_like = ON");
}

// sqlite3_close refuses to close while a prepared statement is open, so prepares and runSqlite
// finalize theirs. The database's contents vanish with the connection.
TestDb::~TestDb() { sqlite3_close(db_); }

void TestDb::exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "?";
        sqlite3_free(err);
        throw std::runtime_error(msg + " in: " + sql);
    }
}

// Compiles the text without running it. The error text is written only on failure, when stmt is
// null, which sqlite3_finalize accepts.
bool TestDb::prepares(const std::string& sql, std::string& error) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) error = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return rc == SQLITE_OK;
}

std::vector<TestDb::Row> TestDb::run(const std::string& oracleSql, const std::map<std::string, std::string>& binds) {
    Translation t = translate(oracleSql, catalog_);
    std::vector<Row> rows;
    // The texts run in order, each with its own parameter list, and each result replaces the one
    // before: the caller gets the rows of the last.
    for (size_t k = 0; k < t.sqliteSql.size(); ++k) rows = runSqlite(t.sqliteSql[k], t.paramNames[k], binds);
    return rows;
}

std::vector<TestDb::Row> TestDb::runSqlite(const std::string& sql, const std::vector<std::string>& paramNames,
                                           const std::map<std::string, std::string>& binds) {
    // Binds go in as literals through a one-row SELECT so a test can give
    // any SQLite value ("5", "5.5", "'x'", "NULL").
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &stmt, nullptr) != SQLITE_OK) {
        throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
    }
    std::vector<sqlite3_stmt*> valueStmts;
    // SQLite numbers parameters from 1, hence k + 1 below. A name that binds does not hold is
    // bound as NULL, not reported.
    for (size_t k = 0; k < paramNames.size(); ++k) {
        auto it = binds.find(paramNames[k]);
        std::string literal = it == binds.end() ? "NULL" : it->second;
        sqlite3_stmt* v = nullptr;
        std::string vs = "SELECT " + literal;
        sqlite3_prepare_v2(db_, vs.c_str(), -1, &v, nullptr);
        sqlite3_step(v);
        sqlite3_bind_value(stmt, int(k + 1), sqlite3_column_value(v, 0));
        valueStmts.push_back(v);
    }
    std::vector<Row> rows;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        Row row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // NULL is recognised first because sqlite3_column_text returns a null pointer for it.
            // The marker also keeps it apart from an empty string.
            if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
                row.push_back("<null>");
            } else {
                row.push_back(reinterpret_cast<const char*>(sqlite3_column_text(stmt, c)));
            }
        }
        rows.push_back(std::move(row));
    }
    // The message is copied before finalizing, and the throw waits until every statement is
    // released.
    std::string error = rc == SQLITE_DONE ? "" : sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    for (auto* v : valueStmts) sqlite3_finalize(v);
    if (!error.empty()) throw std::runtime_error(error);
    return rows;
}

}  // namespace norva::db::sqlite::testing
