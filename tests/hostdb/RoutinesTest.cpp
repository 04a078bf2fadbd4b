/*
 * Calls the host routines' C++ bodies directly, without going through SQL, against a tiny plant
 * with known rows. Each RoutinesTest gets a fresh database and session; call looks a routine up by
 * its Oracle name and hands it the session, which carries the connection, user, company and
 * language settings from one call to the next. Expected values follow from the fixture rows. The
 * last test instead opens and closes several connections in turn to check the statements that
 * routines keep.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "TestSupport.h"
#include "db/DbError.h"
#include "hostdb/HostRoutines.h"
#include "hostdb/Schema.h"

namespace norva::hostdb {
namespace {

using db::Variant;
using db::sqlite::SessionState;
using test::Db;

// A tiny plant: two companies, one lot with its farmer and farm, one carcass
// with per-half destinations and anomalies at two control points.
constexpr const char* kFixture = R"SQL(
INSERT INTO "NORVA.USUARIO_EMPRESA" VALUES ('QUALIDADE', 1);
INSERT INTO "NORVA_VEN.ENTIDADE" (ID_ENTIDADE, CODIGO_ENTIDADE, NOME, TIPO_ENTIDADE)
  VALUES (7, 20007, 'JOÃO DA SILVA', 'P');
INSERT INTO "NORVA_PEC.PROPRIEDADE_RURAL" VALUES (3, 7, 'FAZENDA BOA VISTA', 'Barretos', 'SP');
INSERT INTO "NORVA_PEC.ORDEM_COMPRA_GADO" VALUES (11, 1, 30001, 45500, 7, 3, 20);
INSERT INTO "NORVA_PEC.ORDEM_COMPRA_GADO" VALUES (12, 1, 30002, 45500, 7, NULL, 20);
INSERT INTO "NORVA_PEC.LOTE_ABATE" VALUES (21, 11, 10, 1, 45536, 1, 20);
INSERT INTO "NORVA_PEC.LOTE_ABATE" VALUES (22, 12, 10, 2, 45536, 1, 20);
INSERT INTO "NORVA_PEC.DESTINO_ABATE" (ID_DESTINO_ABATE, SIGLA, DESCRICAO, TIPO_DESTINO, ATIVO, PRIORIDADE)
  VALUES (1, 'UE', 'UNIÃO EUROPEIA', 'P', 1, 1), (3, 'CHINA', 'CHINA', 'P', 1, 3),
         (6, 'MI', 'MERCADO INTERNO', 'P', 1, 6);
INSERT INTO "NORVA_PEC.DESTINO_REGISTRO_ABATE" VALUES
  (500, 'A', 6), (500, 'A', 1), (500, 'A', 3), (500, 'B', 6), (500, 'B', 3);
INSERT INTO "NORVA_PEC.HISTORICO_ANOMALIA" VALUES
  (1, 500, 'PH', 'A', 102, NULL), (2, 500, 'PH', 'B', 102, NULL),
  (3, 500, 'DIF', 'A', 201, NULL), (4, 500, 'PH', 'A', 101, NULL);
)SQL";

class RoutinesTest : public ::testing::Test {
protected:
    // The schema must exist before the fixture rows go in, and the session must point at the
    // connection before a routine runs. GoogleTest makes a new object per test, so a changed user
    // or company does not carry over.
    void SetUp() override {
        createSchema(db.get());
        db.exec(kFixture);
        session.db = db.get();
        session.userName = "QUALIDADE";
        for (const auto& r : hostRoutines()) routines.emplace(r.oracleName, r);
    }

    // Throws on an unknown name, so a misspelt routine is not mistaken for one that returns null.
    // A wrong argument count is reported as a failure, but the body still runs.
    Variant call(const std::string& name, std::vector<Variant> args = {}) {
        auto found = routines.find(name);
        if (found == routines.end()) throw std::runtime_error("no routine " + name);
        const auto& r = found->second;
        EXPECT_GE(static_cast<int>(args.size()), r.minArgs) << name;
        EXPECT_LE(static_cast<int>(args.size()), r.maxArgs) << name;
        return r.body(session, args);
    }
    // Shows null as a marker, so that it cannot be confused with an empty string.
    std::string text(const std::string& name, std::vector<Variant> args) {
        Variant v = call(name, std::move(args));
        return v.isNull() ? "<null>" : v.asString();
    }

    Db db;
    SessionState session;
    std::map<std::string, db::sqlite::Routine> routines;
};

Variant num(double v) { return Variant::fromDouble(v); }
Variant str(const char* v) { return Variant::fromAnsiString(v); }

TEST_F(RoutinesTest, LanguageSettingsAreThoseOfABrazilianPlant) {
    // The routine returns nothing of interest here; its effect is on the session fields checked
    // below.
    call("NORVA.SET_NLS_PARAMETERS");
    EXPECT_EQ(session.dateFormat, "DD/MM/YYYY");
    EXPECT_EQ(session.decimalChar, ',');
    EXPECT_EQ(session.groupChar, '.');
}

TEST_F(RoutinesTest, CompanySetIsReadBackAndNullClearsIt) {
    EXPECT_TRUE(call("NORVA.PKG_NORVA.GET_EMPRESA").isNull());
    call("NORVA.PKG_NORVA.SET_EMPRESA", {num(7)});
    EXPECT_EQ(call("NORVA.PKG_NORVA.GET_EMPRESA").asDouble(), 7);
    call("NORVA.PKG_NORVA.SET_EMPRESA", {str("12")});  // text converts, as in Oracle
    EXPECT_EQ(call("NORVA.PKG_NORVA.GET_EMPRESA").asDouble(), 12);
    call("NORVA.PKG_NORVA.SET_EMPRESA", {Variant::null()});
    EXPECT_TRUE(call("NORVA.PKG_NORVA.GET_EMPRESA").isNull());
}

TEST_F(RoutinesTest, CompanyThatIsNotANumberIsInvalidNumber) {
    call("NORVA.PKG_NORVA.SET_EMPRESA", {num(3)});
    try {
        call("NORVA.PKG_NORVA.SET_EMPRESA", {str("três")});
        FAIL() << "expected ORA-01722";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.oraCode(), 1722);
    }
    // The failed call must leave the company set earlier in place, neither cleared nor half
    // changed.
    EXPECT_EQ(call("NORVA.PKG_NORVA.GET_EMPRESA").asDouble(), 3);
}

// The fixture grants QUALIDADE company 1 only. No permission gives 0, while a null company gives
// null. After the user name changes, the same question gives 0, so the answer must come from the
// current session.
TEST_F(RoutinesTest, PermissionFollowsTheSessionUser) {
    EXPECT_EQ(call("NORVA.PERMISSAO_EMPRESA", {num(1)}).asDouble(), 1);
    EXPECT_EQ(call("NORVA.PERMISSAO_EMPRESA", {num(2)}).asDouble(), 0);
    EXPECT_TRUE(call("NORVA.PERMISSAO_EMPRESA", {Variant::null()}).isNull());
    session.userName = "OUTRO";
    EXPECT_EQ(call("NORVA.PERMISSAO_EMPRESA", {num(1)}).asDouble(), 0);
}

TEST_F(RoutinesTest, HoursBetweenTwoDateTimesReadAsHoursAndMinutes) {
    const double minute = 1.0 / 1440;
    // Hours come back as hours.minutes, not as a decimal fraction: 26.30 means 26 hours 30
    // minutes. In the first case 1440 + 750 - 600 = 1590 minutes, which is 26 * 60 + 30. In the
    // fourth, 119 minutes 59.6 seconds round to 120 and must give 2.00, not 1.60. In the last,
    // 1350 - 1440 = -90 minutes gives -1.30.
    struct Case {
        double start, end, hours;
    } cases[] = {
        {45536 + 600 * minute, 45537 + 750 * minute, 26.30},  // 10:00 to 12:30 next day
        {45536, 45537, 24.00},
        {45536, 45536 + 90 * minute, 1.30},
        {45536, 45536 + (119 * 60 + 59.6) / 86400.0, 2.00},  // rounds to the minute, carries
        {45537, 45536 + 1350 * minute, -1.30},               // closing before opening
    };
    for (const Case& c : cases) {
        Variant diff = call("NORVA.DIFERENCA_DATA_HORA", {num(c.start), num(c.end)});
        // The difference itself is in days, end minus start, and is passed on unrounded; HORAS
        // does the rounding to minutes.
        EXPECT_NEAR(diff.asDouble(), c.end - c.start, 1e-9);
        EXPECT_NEAR(call("NORVA.HORAS", {diff}).asDouble(), c.hours, 1e-9) << c.start << " to " << c.end;
    }
    // Dates may come typed or as text in the session's format.
    Variant typed =
        call("NORVA.DIFERENCA_DATA_HORA", {Variant::fromDateTime(db::DateTime{45536}), str("02/09/2024 12:00")});
    // The text reads as day 45537 plus half a day, so the difference is 1.5. Read month first, it
    // would be a day in February and fail.
    EXPECT_NEAR(typed.asDouble(), 45537.5 - 45536, 1e-9);
    EXPECT_TRUE(call("NORVA.DIFERENCA_DATA_HORA", {Variant::null(), num(45536)}).isNull());
    EXPECT_TRUE(call("NORVA.HORAS", {Variant::null()}).isNull());
}

TEST_F(RoutinesTest, DestinationsPerSideByPriority) {
    const std::string name = "NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO";
    // Stored in the order 6, 1, 3 but returned by priority 1, 3, 6.
    EXPECT_EQ(text(name, {num(500), str("A")}), "UE, CHINA, MI");
    EXPECT_EQ(text(name, {num(500), str("B")}), "CHINA, MI");
    // The whole carcass conforms to what both halves conform to.
    EXPECT_EQ(text(name, {num(500), str("AB")}), "CHINA, MI");
    // Leaving the side out means the whole carcass: A has UE, CHINA and MI, B has CHINA and MI,
    // and only the shared two remain.
    EXPECT_EQ(text(name, {num(500)}), "CHINA, MI");
    // A carcass without destinations and a null record both give null, whereas an unknown side is
    // an error.
    EXPECT_EQ(text(name, {num(501), str("A")}), "<null>");
    EXPECT_EQ(text(name, {Variant::null(), str("A")}), "<null>");
    EXPECT_THROW(call(name, {num(500), str("C")}), db::DbError);
}

TEST_F(RoutinesTest, AnomalyCodesOfOneControlPointInRecordedOrder) {
    const std::string name = "NORVA_PEC.PKG_HISTORICO_ANOMALIA.CONCATENA_ANOMALIAS_PONTO_CTRL";
    auto codes = [&](const char* point, const char* side) {
        return text(name, {num(500), str(point), num(0), num(0), str(side)});
    };
    // Rows 1 and 4 belong to side A, so 102 comes before 101: the order is that of recording, not
    // of the codes. Row 3 is left out because it belongs to another control point.
    EXPECT_EQ(codes("PH", "A"), "102, 101");
    EXPECT_EQ(codes("PH", "B"), "102");
    // Rows 1, 2 and 4 in turn, from sides A, B and A.
    EXPECT_EQ(codes("PH", "AB"), "102, 102, 101");  // a code on both halves counts twice
    EXPECT_EQ(codes("DIF", "AB"), "201");
    EXPECT_EQ(codes("XX", "AB"), "<null>");
    EXPECT_EQ(text(name, {num(500), Variant::null(), num(0), num(0), str("A")}), "<null>");
}

TEST_F(RoutinesTest, LotOwnerAndFarm) {
    // Lot 21 leads to purchase 11, which names entity 7 as the farmer and property 3 as the farm.
    EXPECT_EQ(text("NORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE", {num(21)}), "JOÃO DA SILVA");
    EXPECT_EQ(text("NORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE", {num(21)}), "FAZENDA BOA VISTA");
    // A purchase without a farm, and a lot that does not exist.
    EXPECT_EQ(text("NORVA_PEC.PKG_LOTE_ABATE.PROPRIEDADE_RURAL_LOTE", {num(22)}), "<null>");
    // Lot 22 exists but its purchase has no farm, and lot 99 has no row at all; both end in null
    // rather than an error.
    EXPECT_EQ(text("NORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE", {num(99)}), "<null>");
}

// The routines keep prepared statements per connection; they must neither
// keep a connection from closing nor leak into a later connection.
TEST(RoutineStatementsTest, ConnectionsCloseAndLaterOnesStartClean) {
    // Needs a file, as the data must outlast each connection that opens it.
    test::TempDir dir;
    const std::string path = dir.file("plant.db");
    {
        Db setup(path);
        // One transaction for the schema and the rows, so SQLite commits to disk once instead of
        // after every statement.
        setup.exec("BEGIN");
        createSchema(setup.get());
        setup.exec(kFixture);
        setup.exec("COMMIT");
    }
    // Created once and used for all three connections, so anything a routine keeps between calls
    // has the chance to reach the next round.
    auto routines = hostRoutines();
    auto owner = std::find_if(routines.begin(), routines.end(), [](const auto& r) {
        return r.oracleName == "NORVA_PEC.PKG_LOTE_ABATE.NOME_PECUARISTA_LOTE";
    });
    ASSERT_NE(owner, routines.end());
    for (int round = 0; round < 3; ++round) {
        // A bare handle instead of Db, because the test needs the result of sqlite3_close. SQLite
        // may also place a later connection at the address of a closed one, where a statement kept
        // by address would wrongly match.
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        // Changes the name in the second round, so an answer left from the first connection would
        // show. The change stays in the file, hence ANA LIMA in the third round too.
        if (round == 1) sqlite3_exec(db, "UPDATE \"NORVA_VEN.ENTIDADE\" SET NOME = 'ANA LIMA'", 0, 0, 0);
        SessionState session;
        session.db = db;
        std::string expected = round == 0 ? "JOÃO DA SILVA" : "ANA LIMA";
        EXPECT_EQ(owner->body(session, {num(21)}).asString(), expected);
        // sqlite3_close returns SQLITE_BUSY and leaves the connection open while a prepared
        // statement is not finalized, so SQLITE_OK proves that the routine's statements were
        // released.
        EXPECT_EQ(sqlite3_close(db), SQLITE_OK) << "a cached statement kept the connection open";
    }
}

}  // namespace
}  // namespace norva::hostdb
