// Statements of every shape at and past their limits, run through a session:
// each answers, or fails with Oracle's error for the limit it passes (or
// ORA-03001 naming what the stand-in cannot nest), never ORA-00600, and a
// length or count argument never makes the stand-in build a huge value.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "SqlShapes.h"
#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using test::StandInFixture;

using norva::test::nested;
using norva::test::repeated;

// "C1, C2, ..., Cn", each name after `before` ("1 C1, 1 C2" for select items).
std::string columns(int n, const std::string& before = "") {
    std::string out;
    for (int k = 1; k <= n; ++k) out += (k > 1 ? ", " : "") + before + "C" + std::to_string(k);
    return out;
}

std::string fromDual(const std::string& expr) { return "SELECT " + expr + " FROM DUAL"; }
std::string whenTrue(const std::string& condition) {
    return fromDual("CASE WHEN " + condition + " THEN 'sim' ELSE 'nao' END");
}

std::string textList(int n) {
    std::string out;
    for (int k = 0; k < n; ++k) out += (k ? ", 'v" : "'v") + std::to_string(k) + "'";
    return out;
}

// What a statement answers: its first value, or the first nine characters
// of its error ("ORA-nnnnn").
std::string answer(Session& session, const std::string& sql) {
    try {
        const auto rows = StandInFixture::rows(session, sql);
        if (rows.empty() || rows[0].empty()) return "<no rows>";
        return rows[0][0];
    } catch (const DbError& e) {
        return std::string(e.what()).substr(0, 9);
    }
}

TEST(ShapeLimits, RunsOfOneOperatorAnswerHoweverLong) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const struct {
        const char* shape;
        std::string sql;
        const char* expected;
    } cases[] = {
        {"31 || (an export line)", fromDual("LENGTH(" + repeated("'a;'", 31, " || ") + ")"), "62"},
        {"1,000 ||", fromDual("LENGTH(" + repeated("'a'", 1000, " || ") + ")"), "1000"},
        {"1,001 || past 4,000 bytes", fromDual(repeated("'abcd'", 1001, " || ")), "ORA-01489"},
        {"44 +", fromDual(repeated("1", 44, " + ")), "44"},
        {"1,000 +", fromDual(repeated("1", 1000, " + ")), "1000"},
        // 10 - 1 - 1 ... keeps its order: a regrouped run must not turn a - b - c into a - (b - c).
        {"1,000 -", fromDual("10 - " + repeated("1", 999, " - ")), "-989"},
        {"+ and - mixed", fromDual(repeated("3 - 1 + 2", 300, " - ")), "-594"},
        {"1,000 *", fromDual(repeated("1", 1000, " * ")), "1"},
        {"division stays left to right", fromDual(repeated("2", 12, " / ") + " * 1024"), "1"},
        {"90 OR", whenTrue(repeated("1 = 0", 89, " OR ") + " OR 1 = 1"), "sim"},
        {"1,000 AND", whenTrue(repeated("1 = 1", 1000, " AND ")), "sim"},
        {"24,000 OR", whenTrue(repeated("1 = 0", 24000, " OR ")), "nao"},
        // Past 100,000 tokens a statement is refused as it is read.
        {"100,000 OR", whenTrue(repeated("1 = 0", 100000, " OR ")), "ORA-03001"},
        {"IN list of 1,000 texts (blank-padded)", whenTrue("'v999 ' IN (" + textList(1000) + ")"), "sim"},
        {"IN list of 1,001", whenTrue("'x' IN (" + textList(1001) + ")"), "ORA-01795"},
        {"501 UNION ALL branches",
         "SELECT COUNT(*) FROM (" + repeated("SELECT 1 X FROM DUAL", 501, " UNION ALL ") + ")", "501"},
        {"2,000 UNION branches", "SELECT COUNT(*) FROM (" + repeated("SELECT 1 X FROM DUAL", 2000, " UNION ") + ")",
         "1"},
        {"1,000 select items", fromDual(repeated("1", 1000, ", ")), "1"},
        {"ROLLUP over 20 columns",
         "SELECT COUNT(*) FROM (SELECT COUNT(*) FROM (" + fromDual(columns(20, "1 ")) + ") GROUP BY ROLLUP(" +
             columns(20) + "))",
         "21"},
        {"CUBE over 13 columns (8,192 sets)",
         "SELECT COUNT(*) FROM (" + fromDual(columns(13, "1 ")) + ") GROUP BY CUBE(" + columns(13) + ")", "ORA-03001"},
        {"1,001 select items", fromDual(repeated("1", 1001, ", ")), "ORA-01792"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(*session, c.sql), c.expected) << c.shape;
}

TEST(ShapeLimits, NestingAnswersOrIsRefusedByName) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const struct {
        const char* shape;
        std::string sql;
        const char* expected;
    } cases[] = {
        {"24 CASE in ELSE", fromDual(nested("CASE WHEN 1 = 0 THEN 0 ELSE ", 24, "7", " END")), "7"},
        {"90 CASE in ELSE", fromDual(nested("CASE WHEN 1 = 0 THEN 0 ELSE ", 90, "7", " END")), "7"},
        {"90 DECODE in default", fromDual(nested("DECODE(1, 0, 0, ", 90, "7", ")")), "7"},
        {"31 NVL", fromDual(nested("NVL(NULL, ", 31, "7", ")")), "7"},
        {"95 NVL", fromDual(nested("NVL(NULL, ", 95, "7", ")")), "7"},
        {"120 redundant parentheses", fromDual(nested("(", 120, "7", ")")), "7"},
        {"10,000 parentheses", fromDual(nested("(", 10000, "7", ")")), "ORA-03095"},
        // Each query within Oracle's limits, the statement past its bound.
        {"120 subqueries of 8 parentheses each", fromDual(nested("(SELECT ((((((((", 120, "7", ")))))))) FROM DUAL)")),
         "ORA-03095"},
        // Nestings SQLite's parser cannot hold are named as unimplemented.
        {"50 nested sums", fromDual(nested("1 + (", 50, "1", ")")), "ORA-03001"},
        {"40 CASE in THEN", fromDual(nested("CASE WHEN 1 = 1 THEN ", 40, "7", " END")), "ORA-03001"},
        {"9 nested subqueries", fromDual(nested("(SELECT ", 9, "7", " FROM DUAL)")), "7"},
        {"249 nested subqueries", fromDual(nested("(SELECT ", 249, "7", " FROM DUAL)")), "7"},
        {"255 nested subqueries, past SQLite's expression depth", fromDual(nested("(SELECT ", 255, "7", " FROM DUAL)")),
         "ORA-03001"},
        {"256 nested subqueries, past Oracle's 255", fromDual(nested("(SELECT ", 256, "7", " FROM DUAL)")),
         "ORA-01778"},
        {"30 nested inline views", "SELECT X FROM " + nested("(SELECT X FROM ", 30, "(SELECT 7 X FROM DUAL)", ")"),
         "7"},
        {"20 nested EXISTS", whenTrue(nested("EXISTS (SELECT 1 FROM DUAL WHERE ", 20, "1 = 1", ")")), "sim"},
        {"20 nested IN subqueries",
         whenTrue("7 IN (" + nested("SELECT 7 FROM DUAL WHERE 7 IN (", 20, "SELECT 7 FROM DUAL", ")") + ")"), "sim"},
        // A subquery reading a column of a query around it stays inside it.
        {"6 nested subqueries, the innermost reading the outermost row",
         "SELECT " + nested("(SELECT ", 6, "D0.DUMMY", " FROM DUAL)") + " FROM DUAL D0", "X"},
        {"deep uncorrelated subqueries inside a correlated one",
         "SELECT (SELECT D0.DUMMY || " + nested("(SELECT ", 20, "'y'", " FROM DUAL)") + " FROM DUAL) FROM DUAL D0",
         "Xy"},
        {"9 nested subqueries, each reading the outermost row",
         "SELECT " + nested("(SELECT D0.DUMMY || ", 9, "'y'", " FROM DUAL)") + " FROM DUAL D0", "ORA-03001"},
        {"100 nested calls, in parentheses and in subqueries",
         fromDual(nested("(SELECT ABS(", 100, "-7", ") FROM DUAL)")), "7"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(*session, c.sql), c.expected) << c.shape;
}

// Past what SQLite parses, the error names the construct written deepest.
TEST(ShapeLimits, TooDeepForTheEngineNamesTheConstruct) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const struct {
        std::string sql;
        const char* named;
    } cases[] = {
        {"SELECT " + nested("(SELECT D0.DUMMY || ", 9, "'y'", " FROM DUAL)") + " FROM DUAL D0", "9 nested subqueries"},
        {fromDual(nested("CASE WHEN 1 = 1 THEN ", 40, "7", " END")), "40 nested CASE expressions"},
        {fromDual(nested("ABS(", 60, "7", ")")), "60 nested function calls"},
        {fromDual(nested("1 + (", 100, "1", ")")), "100 nested parentheses"},
    };
    for (const auto& c : cases) {
        try {
            StandInFixture::rows(*session, c.sql);
            ADD_FAILURE() << c.named << ": answered";
        } catch (const DbError& e) {
            EXPECT_EQ(e.oraCode(), 3001) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
        }
    }
}

TEST(ShapeLimits, LengthArgumentsNeverBuildPastTheTypesLimit) {
    StandInFixture fx;
    auto session = fx.connect();
    StandInFixture::setUpSession(*session);
    const std::string fullText = "RPAD('x', 4000, 'y')";
    const struct {
        const char* shape;
        std::string sql;
        const char* expected;
    } cases[] = {
        // RPAD and LPAD are cut at VARCHAR2's 4,000 bytes, before anything is built.
        {"RPAD to 1e12", fromDual("LENGTH(RPAD('x', 1e12, 'y'))"), "4000"},
        {"LPAD to 5,000", fromDual("LENGTH(LPAD('x', 5000))"), "4000"},
        {"RPAD of two-byte characters", fromDual("LENGTH(RPAD('x', 4000, 'é'))"), "2000"},
        {"LPAD to -1", fromDual("NVL(LPAD('x', -1), 'nulo')"), "nulo"},
        {"|| one past 4,000", fromDual(fullText + " || 'z'"), "ORA-01489"},
        {"|| of a full text with itself", fromDual("LENGTH(" + fullText + " || " + fullText + ")"), "ORA-01489"},
        {"REPLACE growing a full text", fromDual("REPLACE(" + fullText + ", 'y', 'yy')"), "ORA-01489"},
        {"REPLACE shrinking a full text", fromDual("LENGTH(REPLACE(" + fullText + ", 'y'))"), "1"},
        // TRANSLATE making one-byte characters two-byte ones.
        {"TRANSLATE to 4,000 bytes", fromDual("LENGTH(TRANSLATE(RPAD('a', 2000, 'a'), 'a', 'é'))"), "2000"},
        {"TRANSLATE past 4,000 bytes", fromDual("TRANSLATE(RPAD('a', 2001, 'a'), 'a', 'é')"), "ORA-01489"},
        {"TRANSLATE shrinking a full text", fromDual("TRANSLATE(" + fullText + ", 'xy', 'z')"), "z"},
        // Month names are longer than their element: the result is checked as it grows.
        {"TO_CHAR of a date to 4,000 bytes", fromDual("LENGTH(TO_CHAR(DATE '2024-09-15', RPAD('MM', 4000, 'MM')))"),
         "4000"},
        {"TO_CHAR of a date past 4,000 bytes", fromDual("TO_CHAR(DATE '2024-09-15', RPAD('Month', 4000, 'Month'))"),
         "ORA-01801"},
        {"a 4,000-byte literal", fromDual("LENGTH('" + std::string(4000, 'a') + "')"), "4000"},
        {"a 1 MB literal", fromDual("LENGTH('" + std::string(1 << 20, 'a') + "')"), "ORA-01704"},
        {"control bytes in a literal",
         fromDual(std::string("LENGTH('a\x01\x02\x7f"
                              "b')")),
         "5"},
    };
    for (const auto& c : cases) EXPECT_EQ(answer(*session, c.sql), c.expected) << c.shape;
}

}  // namespace
}  // namespace norva::db::sqlite
