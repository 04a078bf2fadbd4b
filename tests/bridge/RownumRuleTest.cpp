// ROWNUM conditions as the numbered row set's limit, on five rows: how many
// rows each shape lets through, and the shapes that are refused.
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/DbError.h"

namespace norva::db::sqlite::testing {
namespace {

TEST(RownumRule, ConditionsLetThroughTheRowsOracleNumbers) {
    TestDb db;
    db.exec(R"(INSERT INTO "NORVA.CLAUSULA_IN" (CHAVE, NUMERO) VALUES (1, 10), (2, 20), (3, 30), (4, 40), (5, 50))");
    struct Case {
        const char* condition;
        std::map<std::string, std::string> binds;
        const char* count;
    };
    const Case cases[] = {
        {"ROWNUM <= 3", {}, "3"},
        {"3 >= ROWNUM", {}, "3"},  // written the other way round
        {"ROWNUM < 1", {}, "0"},
        {"ROWNUM >= 1", {}, "5"},
        {"ROWNUM >= 2", {}, "0"},  // the first row would be 1 and fail
        {"ROWNUM > 0.5", {}, "5"},
        {"ROWNUM <> 3", {}, "2"},    // rows 1 and 2; the third is 3 every time
        {"ROWNUM <> 2.5", {}, "5"},  // never equal
        {"ROWNUM <> 0", {}, "5"},
        {"ROWNUM BETWEEN 2 AND 4", {}, "0"},
        {"ROWNUM BETWEEN 0 AND 2.7", {}, "2"},
        {"ROWNUM <= :N", {{"N", "4"}}, "4"},
        {"ROWNUM <= :N", {{"N", "NULL"}}, "0"},
        {"ROWNUM <= 4 AND ROWNUM < 3", {}, "2"},   // the tighter limit
        {"ROWNUM <= 4 AND NUMERO > 20", {}, "3"},  // counted after the other conditions
        {"ROWNUM <= LENGTH('abcd') - 1", {}, "3"},
    };
    for (const Case& c : cases) {
        const std::string sql = std::string("SELECT COUNT(*) FROM norva.clausula_in WHERE ") + c.condition;
        EXPECT_EQ(db.run(sql, c.binds), (std::vector<TestDb::Row>{{c.count}})) << sql;
    }
}

TEST(RownumRule, ConditionsOfOtherShapesAreUnimplemented) {
    TestDb db;
    const char* conditions[] = {
        "ROWNUM <= chave",          // differs from row to row
        "ROWNUM = 1 OR chave = 2",  // not a limit on the rows
        "ROWNUM NOT BETWEEN 1 AND 2",
        "ROWNUM + 1 <= 3",
        "ROWNUM <= (SELECT 2 FROM dual)",
    };
    for (const char* c : conditions) {
        const std::string sql = std::string("SELECT COUNT(*) FROM norva.clausula_in WHERE ") + c;
        try {
            db.run(sql);
            ADD_FAILURE() << "accepted: " << sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.oraCode(), 3001) << sql << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace norva::db::sqlite::testing
