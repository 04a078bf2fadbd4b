#include <gtest/gtest.h>

#include <cstdlib>

#include "OraTestUtil.h"
#include "StandInFixture.h"
#include "db/sqlite/engine/SqliteCatalog.h"
#include "db/sqlite/engine/StandInSession.h"

namespace norva::db::sqlite {
namespace {

using test::oraCodeOf;
using test::StandInFixture;

TEST(SqliteCatalog, DeclaredOracleTypesAreReadBack) {
    const struct {
        const char* declared;
        DataType type;
        int precision, scale, size;
    } cases[] = {
        {"NUMBER(10)", DataType::BCD, 10, 0, 0},
        {"NUMBER(5,2)", DataType::FmtBCD, 5, 2, 0},
        {"number(4, 1)", DataType::FmtBCD, 4, 1, 0},
        {"NUMBER(20)", DataType::FmtBCD, 20, 0, 0},
        {"NUMBER", DataType::FmtBCD, 0, 0, 0},
        {"INTEGER", DataType::FmtBCD, 38, 0, 0},
        {"VARCHAR2(40)", DataType::AnsiString, 0, 0, 40},
        {"VARCHAR2(40 CHAR)", DataType::AnsiString, 0, 0, 40},
        {"CHAR(1)", DataType::AnsiString, 0, 0, 1},
        {"DATE", DataType::DateTime, 0, 0, 0},
        {"BLOB", DataType::Blob, 0, 0, 0},
        {"", DataType::Unknown, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const CatalogColumn col = SqliteCatalog::parseColumn("x", c.declared);
        EXPECT_EQ(col.name, "X");
        EXPECT_EQ(col.type, c.type) << c.declared;
        EXPECT_EQ(col.precision, c.precision) << c.declared;
        EXPECT_EQ(col.scale, c.scale) << c.declared;
        EXPECT_EQ(col.size, c.size) << c.declared;
    }
}

TEST(SqliteCatalog, TablesRoutinesAndTheSessionTable) {
    StandInFixture fx;
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fx.path().c_str(), &db), SQLITE_OK);
    Routine r;
    r.oracleName = "norva.pkg_norva.get_empresa";
    r.returns = DataType::FmtBCD;
    SqliteCatalog catalog(db, {r});
    sqlite3_close(db);

    const CatalogTable* opening = catalog.findTable("norva_pec", "Abertura");
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->schema, "NORVA_PEC");
    ASSERT_EQ(opening->columns.size(), 4u);
    EXPECT_EQ(opening->columns[3].name, "PH");
    EXPECT_EQ(opening->columns[3].scale, 2);
    EXPECT_EQ(catalog.findTable("", "ABERTURA"), nullptr);  // the schema is part of the name
    EXPECT_EQ(catalog.findTable("", "NORVA$USERS"), nullptr);
    const CatalogTable* keyed = catalog.findTable("NORVA", "CLAUSULA_IN");
    ASSERT_NE(keyed, nullptr);
    EXPECT_EQ(keyed->columns.size(), 4u);
    const CatalogRoutine* routine = catalog.findRoutine("NORVA.PKG_NORVA.GET_EMPRESA");
    ASSERT_NE(routine, nullptr);
    EXPECT_EQ(routine->sqliteName, "NORVA__PKG_NORVA__GET_EMPRESA");
    EXPECT_EQ(catalog.findRoutine("NORVA.PKG_NORVA.OUTRA"), nullptr);
}

TEST(StandInDriver, PasswordHashesStayOutOfReachOfSql) {
    StandInFixture fx;
    auto s = fx.connect();
    EXPECT_EQ(oraCodeOf([&] { StandInFixture::rows(*s, "SELECT * FROM NORVA$USERS"); }), 942);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(fx.path().c_str(), &db), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT PASSWORD_HASH FROM \"NORVA$USERS\"", -1, &stmt, nullptr), SQLITE_OK);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const std::string hash = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
        EXPECT_EQ(hash.find("senha"), std::string::npos);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}

TEST(StandInDriver, RegistryAndDelaySetting) {
    StandInFixture fx;
    registerStandInDriver({});
    auto driver = DriverRegistry::create("SQLite");
    ASSERT_NE(driver, nullptr);
    ConnectionParams params = fx.params();
    params.set("StatementDelayMicros", "250");
    auto session = driver->connect(params);
    EXPECT_EQ(dynamic_cast<StandInSession&>(*session).state().statementDelayMicros, 250);
    ::setenv("NORVA_STANDIN_DELAY_US", "40", 1);
    auto fromEnv = driver->connect(fx.params());
    ::unsetenv("NORVA_STANDIN_DELAY_US");
    EXPECT_EQ(dynamic_cast<StandInSession&>(*fromEnv).state().statementDelayMicros, 40);
    // A plain path to an existing file works as well as the sqlite: form.
    params.set(ConnectionParams::kDatabase, fx.path());
    EXPECT_TRUE(driver->connect(params)->alive());
}

}  // namespace
}  // namespace norva::db::sqlite
