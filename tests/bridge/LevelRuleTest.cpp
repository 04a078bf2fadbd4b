// DUAL CONNECT BY LEVEL as a row generator: the limit read as a number,
// the root row always there, and limits that are not one value refused.
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/DbError.h"

namespace norva::db::sqlite::testing {
namespace {

TEST(LevelRule, GeneratesTheLevelsItsLimitAllows) {
    TestDb db;
    struct Case {
        const char* sql;
        std::map<std::string, std::string> binds;
        const char* answer;
    };
    const Case cases[] = {
        {"SELECT COUNT(*) FROM dual CONNECT BY LEVEL <= 2.5", {}, "2"},
        {"SELECT COUNT(*) FROM dual CONNECT BY LEVEL < :N", {{"N", "4"}}, "3"},
        {"SELECT COUNT(*) FROM dual CONNECT BY LEVEL <= :N",
         {{"N", "'5'"}},
         "5"},  // text read as a number, not compared as text
        {"SELECT COUNT(*) FROM dual CONNECT BY LEVEL <= :N", {{"N", "NULL"}}, "1"},  // the root row stays
        {"SELECT MAX(LEVEL) FROM dual CONNECT BY LEVEL <= LENGTH('abcd')", {}, "4"},
        // ROWNUM numbers the generated rows; the limit takes the first two.
        {"SELECT SUM(LEVEL) FROM dual WHERE ROWNUM <= 2 CONNECT BY LEVEL <= 10", {}, "3"},
        {"SELECT COUNT(*) FROM (SELECT LEVEL l FROM dual CONNECT BY LEVEL <= 3) a, "
         "(SELECT LEVEL l FROM dual CONNECT BY LEVEL <= 4) b",
         {},
         "12"},
    };
    for (const Case& c : cases) EXPECT_EQ(db.run(c.sql, c.binds), (std::vector<TestDb::Row>{{c.answer}})) << c.sql;
}

TEST(LevelRule, LimitsThatVaryOrAreNotOneValueAreRefused) {
    TestDb db;
    struct Case {
        const char* sql;
        int code;
    };
    const Case cases[] = {
        {"SELECT LEVEL FROM dual CONNECT BY LEVEL <= LENGTH(dummy)", 3001},
        {"SELECT LEVEL FROM dual CONNECT BY LEVEL <= (SELECT 2 FROM dual)", 3001},
        {"SELECT LEVEL FROM dual CONNECT BY LEVEL <= COUNT(*)", 934},
    };
    for (const Case& c : cases) {
        try {
            db.run(c.sql);
            ADD_FAILURE() << "accepted: " << c.sql;
        } catch (const DbError& e) {
            EXPECT_EQ(e.oraCode(), c.code) << c.sql << ": " << e.what();
        }
    }
}

}  // namespace
}  // namespace norva::db::sqlite::testing
