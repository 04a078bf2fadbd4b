/*
 * Builds a throwaway SQLite database file holding the host schema and six destinations, then
 * connects to it through the ordinary data layer. The constructor drives everything: build()
 * writes the file and closes it before applyConnection logs in with the same user and password.
 */
#include "StandInFixture.h"

#include <sqlite3.h>

#include <stdexcept>

#include <gtest/gtest.h>
#include <QUuid>

#include "data/StartUp.h"
#include "db/sqlite/engine/StandIn.h"
#include "hostdb/Schema.h"

namespace norva::search::test {

namespace {

// Row 3 is the one inactive row and row 6 the one outside type 'P', so a filter on either column
// has something to drop.
const char* const kRows = R"SQL(
INSERT INTO "NORVA_PEC.DESTINO_ABATE" (ID_DESTINO_ABATE, SIGLA, DESCRICAO, TIPO_DESTINO, ATIVO, PRIORIDADE) VALUES
  (1, 'CE', 'Comunidade Europeia', 'P', 1, 1),
  (2, 'CH', 'Chile', 'P', 1, 2),
  (3, 'RU', 'Rússia', 'P', 0, 3),
  (4, 'MI', 'Mercado Interno', 'P', 1, 4),
  (5, 'PD', 'Pé D''Água', 'P', 1, 5),
  (6, 'OU', 'Outro', 'S', 1, 6);
)SQL";

void build(const std::string& path, const std::string& user, const std::string& password) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) throw std::runtime_error("cannot create " + path);
    db::sqlite::admin::createSystemTables(db);
    db::sqlite::admin::addUser(db, user, password);
    hostdb::createSchema(db);
    char* error = nullptr;
    const int rc = sqlite3_exec(db, kRows, nullptr, nullptr, &error);
    // Copied first, because sqlite3_free releases the text that error points to.
    const std::string message = error ? error : "";
    sqlite3_free(error);
    sqlite3_close(db);
    // Thrown after the close, so failed rows leave no open handle.
    if (rc != SQLITE_OK) throw std::runtime_error("fixture rows: " + message);
}

}  // namespace

StandInDatabase::StandInDatabase() {
    data::registerDrivers();
    const std::string path = folder_.filePath("search.db").toStdString();
    // Drawn for each run: no password lives in the sources.
    const std::string password = QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString();
    build(path, "OPERADOR", password);
    data::applyConnection(connection_, {"sqlite:" + path, "OPERADOR", password, ""});
}

}  // namespace norva::search::test
