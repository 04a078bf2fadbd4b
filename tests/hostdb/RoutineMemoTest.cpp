// A deterministic host routine runs once per distinct arguments until the
// rows it reads change, and never answers from rows that changed since.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestSupport.h"
#include "db/sqlite/engine/HostRoutines.h"
#include "db/sqlite/engine/RoutineMemo.h"
#include "db/sqlite/engine/SqliteCatalog.h"
#include "hostdb/HostRoutines.h"
#include "hostdb/Schema.h"

namespace norva::hostdb {
namespace {

using db::sqlite::RoutineBinding;
using db::sqlite::RoutineMemo;
using db::sqlite::SessionState;
using test::Db;
using test::TempDir;

// Two carcasses with per-half destinations, and 400 half carcasses that ask
// for those four (record, side) pairs over and over, as the report's rows do.
constexpr const char* kPlant = R"SQL(
INSERT INTO "NORVA_PEC.DESTINO_ABATE" (ID_DESTINO_ABATE, SIGLA, DESCRICAO, TIPO_DESTINO, ATIVO, PRIORIDADE)
  VALUES (1, 'UE', 'UNIÃO EUROPEIA', 'P', 1, 1), (6, 'MI', 'MERCADO INTERNO', 'P', 1, 6);
INSERT INTO "NORVA_PEC.DESTINO_REGISTRO_ABATE" VALUES
  (500, 'A', 1), (500, 'A', 6), (500, 'B', 6), (501, 'A', 6), (501, 'B', 6);
CREATE TABLE MEIA (ID INTEGER PRIMARY KEY, REGISTRO INTEGER, BANDA TEXT);
WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < 400)
  INSERT INTO MEIA SELECT I, 500 + I % 2, CASE WHEN I % 4 < 2 THEN 'A' ELSE 'B' END FROM N;
)SQL";

constexpr const char* kDestino = "NORVA_PEC.PKG_DESTINO_ABATE.CONCATENA_DESTINO";
constexpr const char* kAddUeTo501A = R"(INSERT INTO "NORVA_PEC.DESTINO_REGISTRO_ABATE" VALUES (501, 'A', 1))";

class RoutineMemoTest : public ::testing::Test {
protected:
    void SetUp() override {
        createSchema(db.get());
        db.exec(kPlant);
        session.db = db.get();
        bindings = db::sqlite::registerHostRoutines(db.get(), &session, routines);
    }

    const RoutineBinding& binding(const std::string& oracleName) const {
        auto found = std::find_if(bindings.begin(), bindings.end(),
                                  [&](const auto& b) { return b->routine->oracleName == oracleName; });
        if (found == bindings.end()) throw std::runtime_error("no routine " + oracleName);
        return **found;
    }
    static std::string sqlName(const std::string& oracleName) {
        return db::sqlite::SqliteCatalog::sqliteRoutineName(oracleName);
    }
    // The destinations of every half carcass; the four pairs come in turn
    // (ID 1: 501 A, 2: 500 B, 3: 501 B, 4: 500 A), so rows 1 to 4 show them all.
    std::vector<std::string> destinations() {
        std::vector<std::string> all =
            db.column("SELECT " + sqlName(kDestino) + "(REGISTRO, BANDA) FROM MEIA ORDER BY ID");
        EXPECT_EQ(all.size(), 400u);
        for (size_t i = 4; i < all.size(); ++i) EXPECT_EQ(all[i], all[i % 4]) << "row " << i + 1;
        return {all.begin(), all.begin() + 4};
    }

    TempDir dir;
    Db db{dir.file("plant.db")};
    SessionState session;
    db::sqlite::RoutineSet routines = hostRoutines();
    std::vector<std::unique_ptr<RoutineBinding>> bindings;
};

using Four = std::vector<std::string>;
const Four kBefore = {"MI", "MI", "MI", "UE, MI"};
const Four kAfter = {"UE, MI", "MI", "MI", "UE, MI"};

TEST_F(RoutineMemoTest, SameArgumentsRunTheRoutineOnceWhileTheDataStays) {
    EXPECT_EQ(destinations(), kBefore);
    // Another statement, the same arguments: the totals ask again.
    db.column("SELECT DISTINCT " + sqlName(kDestino) + "(REGISTRO, BANDA) FROM MEIA");
    EXPECT_EQ(destinations(), kBefore);
    EXPECT_EQ(binding(kDestino).bodyRuns, 4u);

    // A routine that is not declared deterministic runs on every call.
    db.column("SELECT " + sqlName("NORVA.HORAS") + "(ID / 24.0) FROM MEIA");
    EXPECT_EQ(binding("NORVA.HORAS").bodyRuns, 400u);
}

// The keyed lists a report fills between its statements are temporary
// tables; the routines read the main database only, even when a temporary
// table takes the name of one of its tables.
TEST_F(RoutineMemoTest, TemporaryTablesNeitherClearTheMemoNorStandInForTheHostTables) {
    EXPECT_EQ(destinations(), kBefore);
    db.exec("CREATE TEMP TABLE LISTA (V); INSERT INTO LISTA VALUES (1)");
    db.exec(R"(CREATE TEMP TABLE "NORVA_PEC.DESTINO_REGISTRO_ABATE" AS
               SELECT * FROM main."NORVA_PEC.DESTINO_REGISTRO_ABATE" WHERE 0)");
    EXPECT_EQ(destinations(), kBefore);
    EXPECT_EQ(binding(kDestino).bodyRuns, 4u);
    // A write to the host's table itself is seen.
    db.exec(R"(INSERT INTO main."NORVA_PEC.DESTINO_REGISTRO_ABATE" VALUES (501, 'A', 1))");
    EXPECT_EQ(destinations(), kAfter);
}

TEST_F(RoutineMemoTest, WriteBetweenTwoRunsIsSeen) {
    EXPECT_EQ(destinations(), kBefore);
    db.exec(kAddUeTo501A);
    EXPECT_EQ(destinations(), kAfter);
    db.exec(R"(DELETE FROM "NORVA_PEC.DESTINO_REGISTRO_ABATE" WHERE ID_REGISTRO_ABATE = 501 AND ID_DESTINO_ABATE = 1)");
    EXPECT_EQ(destinations(), kBefore);
    EXPECT_EQ(binding(kDestino).bodyRuns, 12u);
}

TEST_F(RoutineMemoTest, WritesInsideOneTransactionAreSeenAndARollbackToo) {
    db.exec("BEGIN");
    EXPECT_EQ(destinations(), kBefore);
    db.exec(kAddUeTo501A);
    EXPECT_EQ(destinations(), kAfter);
    db.exec("SAVEPOINT s; DELETE FROM \"NORVA_PEC.DESTINO_REGISTRO_ABATE\" WHERE BANDA = 'B'");
    EXPECT_EQ(destinations(), (Four{"UE, MI", "", "", "UE, MI"}));
    db.exec("ROLLBACK TO s; RELEASE s");
    EXPECT_EQ(destinations(), kAfter);
    db.exec("ROLLBACK");
    EXPECT_EQ(destinations(), kBefore);
}

TEST_F(RoutineMemoTest, CommitOfAnotherConnectionIsSeen) {
    EXPECT_EQ(destinations(), kBefore);
    Db other(dir.file("plant.db"));
    other.exec(kAddUeTo501A);
    EXPECT_EQ(destinations(), kAfter);
}

TEST_F(RoutineMemoTest, ResultsHeldStayWithinTheBudget) {
    RoutineMemo memo(4096);
    const auto text = db::Variant::fromAnsiString(std::string(30, 'x'));
    for (int i = 0; i < 1000; ++i) {
        memo.remember(db.get(), "chave " + std::to_string(i), text);
        ASSERT_LE(memo.bytesHeld(), 4096u) << "after " << i + 1 << " results";
    }
    // The latest results are kept, the oldest made room for them.
    ASSERT_NE(memo.find(db.get(), "chave 999"), nullptr);
    EXPECT_EQ(memo.find(db.get(), "chave 999")->asString(), text.asString());
    EXPECT_EQ(memo.find(db.get(), "chave 0"), nullptr);
}

}  // namespace
}  // namespace norva::hostdb
