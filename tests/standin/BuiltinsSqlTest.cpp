/*
 * Runs the Oracle-style functions as plain SQL on an in-memory SQLite database, with no statement
 * translation in between. Each test gets a new connection and a new session state; it may adjust
 * that state, then passes expressions to eval() and compares the returned string, which carries
 * both the storage type and the value. The session's number characters, date format and clock
 * offset decide many of the answers, so the same text can convert in one test and be refused in
 * another.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <string>

#include "db/sqlite/engine/OracleBuiltins.h"
#include "db/sqlite/oracle/dates/OraCalendar.h"

namespace norva::db::sqlite {
namespace {

// The built-ins as the emitted SQL calls them, on a bare SQLite connection.
class BuiltinsSql : public ::testing::Test {
protected:
    // The functions are registered with the address of state_, so a test can change the formats or
    // the clock afterwards and the next evaluated expression follows. A failed open is fatal here,
    // and GoogleTest then skips the test body.
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db_), SQLITE_OK);
        state_.db = db_;
        state_.userName = "OPERADOR";
        registerOracleBuiltins(db_, &state_);
    }
    // Closes the connection while state_, which the registered functions point to, still exists.
    void TearDown() override { sqlite3_close(db_); }

    // With these characters '1.234,5' under 9G999D9 reads as 1234.5: G matches the point and D the
    // comma. A test that doesn't call this keeps the default formats.
    void brazilianNls() {
        state_.dateFormat = "DD/MM/YYYY";
        state_.decimalChar = ',';
        state_.groupChar = '.';
    }

    // The first column of the first row as "typeof:text", or the error text.
    std::string eval(const std::string& expr) {
        sqlite3_stmt* stmt = nullptr;
        std::string sql = "SELECT " + expr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
            return std::string("prepare: ") + sqlite3_errmsg(db_);
        std::string out;
        if (sqlite3_step(stmt) == SQLITE_ROW) {
            // The type is asked for before sqlite3_column_text, since a conversion to text can
            // change what SQLite reports for the column.
            switch (sqlite3_column_type(stmt, 0)) {
                case SQLITE_NULL: out = "null"; break;
                case SQLITE_INTEGER: out = "int:"; break;
                case SQLITE_FLOAT: out = "real:"; break;
                default: out = "text:"; break;
            }
            // For NULL, sqlite3_column_text returns a null pointer, which must not be appended to
            // a string.
            if (sqlite3_column_type(stmt, 0) != SQLITE_NULL)
                out += reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        } else {
            // An error raised while a function runs arrives here without the "prepare: " prefix.
            // The message is copied before the statement is finalized.
            out = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(stmt);
        return out;
    }

    sqlite3* db_ = nullptr;
    SessionState state_;
};

TEST_F(BuiltinsSql, OracleAnswersWithSessionNls) {
    brazilianNls();
    // Byte positions count UTF-8 bytes: in 'ação' ç takes bytes 2-3 and ã bytes 4-5, so two bytes
    // from 3 cut both letters and give two blanks. 2.675 rounds to 2.68 although the nearest
    // double lies just below it. ORA_MOD keeps the dividend's sign: -11 less 4 times -2 is -3.
    // Without FM, '00' keeps a blank for the sign, hence ' 05'. Whole results come back as
    // integers, as 6 / '3' does, others as reals.
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"ORA_CONCAT(NULL, 'a')", "text:a"},
        {"ORA_CONCAT(NULL, NULL)", "null"},
        {"ORA_CONCAT('', '')", "null"},
        {"ORA_CONCAT('n=', 12.5)", "text:n=12,5"},
        {"ORA_SUBSTR('abc', 5)", "null"},
        {"ORA_SUBSTR('abc', 0, 2)", "text:ab"},
        {"ORA_SUBSTR('abc', NULL)", "null"},
        {"ORA_SUBSTRB('ação', 2, 2)", "text:ç"},
        {"ORA_SUBSTRB('ação', 3, 2)", "text:  "},  // a cut letter at either edge is blanks
        {"ORA_SUBSTRB('ação', 3)", "text: ão"},
        {"ORA_TRIM('   ')", "null"},
        {"ORA_LENGTH('')", "null"},
        {"ORA_UPPER('ção')", "text:ÇÃO"},
        {"ORA_REPLACE('a-b', '-')", "text:ab"},
        {"ORA_REPLACE('a-b', NULL, 'x')", "text:a-b"},
        {"ORA_LPAD(7, 3, '0')", "text:007"},
        {"ORA_NUM('12,5')", "real:12.5"},
        {"ORA_NUM(' 7 ')", "int:7"},
        {"ORA_NUM('')", "null"},
        {"ORA_TO_NUMBER('1.234,5', '9G999D9')", "real:1234.5"},
        {"ORA_TO_CHAR_NUM(12.5, 'FM999900D00')", "text:12,50"},
        {"ORA_TO_CHAR_NUM(1234567.891, 'FM999G999G999D90')", "text:1.234.567,89"},
        {"ORA_TO_CHAR_NUM(5, '00')", "text: 05"},
        {"ORA_TO_CHAR_NUM(5, NULL)", "null"},
        {"ORA_TO_CHAR_NUM('12,5')", "text:12,5"},
        {"ORA_DIV(7, 2)", "real:3.5"},
        {"ORA_DIV(6, '3')", "int:2"},
        {"ORA_DIV(1, NULL)", "null"},
        {"ORA_MOD(-11, 4)", "int:-3"},
        {"ORA_MOD(5, 0)", "int:5"},
        {"ORA_ROUND_NUM(2.675, 2)", "real:2.68"},
        {"ORA_TRUNC_NUM(-1.59, 1)", "real:-1.5"},
        {"ORA_ROUND_NUM(1250, -2)", "int:1300"},
        {"ORA_ABS(-3)", "int:3"},
        {"ORA_SIGN(-0.5)", "int:-1"},
        {"ORA_GREATEST('b', 'a', 'c')", "text:c"},
        {"ORA_LEAST(3, '2', 5)", "int:2"},
        {"ORA_GREATEST(1, NULL)", "null"},
        {"ORA_TO_CHAR_DATE(ORA_DATE('15/03/2026'))", "text:15/03/2026"},
        {"ORA_DATE('15/03/2026') = ORA_TO_DATE('2026-03-15', 'YYYY-MM-DD')", "int:1"},
        {"ORA_TO_CHAR_DATE(ORA_TO_DATE('15/03/2026 08:05', 'DD/MM/YYYY HH24:MI'), 'HH24:MI')", "text:08:05"},
        {"ORA_TO_CHAR_DATE('15/03/2026', 'YYYY')", "text:2026"},  // text read as a date first
        {"ORA_TO_CHAR_DATE(ORA_ADD_MONTHS(ORA_DATE('31/01/2026'), 1))", "text:28/02/2026"},
        {"ORA_TO_CHAR_DATE(ORA_LAST_DAY(ORA_DATE('10/02/2024')))", "text:29/02/2024"},
        {"ORA_TO_CHAR_DATE(ORA_TRUNC_DATE(ORA_DATE('17/08/2026'), 'MM'))", "text:01/08/2026"},
        {"ORA_MONTHS_BETWEEN(ORA_DATE('31/03/2026'), ORA_DATE('28/02/2026'))", "int:1"},
        // An hour is 1/24 of a day to NUMBER's 39 digits; whole days stay whole.
        {"ORA_TO_CHAR_NUM(ORA_DAYS_BETWEEN(ORA_TO_DATE('02/01/2026 01:00', 'DD/MM/YYYY HH24:MI'), "
         "ORA_DATE('02/01/2026')))",
         "text:,0416666666666666666666666666666666666667"},
        {"ORA_DAYS_BETWEEN(ORA_DATE('01/03/2024'), ORA_DATE('01/02/2024'))", "int:29"},
        {"ORA_TO_CHAR_NUM(ORA_DAYS_BETWEEN(ORA_DATE('01/01/2026'), "
         "ORA_TO_DATE('01/01/2026 08:00', 'DD/MM/YYYY HH24:MI')))",
         "text:-,3333333333333333333333333333333333333333"},
        {"ORA_USER()", "text:OPERADOR"},
        {"ORA_TO_CHAR_TEXT('')", "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
}

// Runs on the default formats, so '12,5' and '15/03/2026', both accepted under the Brazilian
// settings, are refused here.
TEST_F(BuiltinsSql, ErrorsCarryOracleCodeAndText) {
    const struct {
        const char* expr;
        const char* expected;
    } cases[] = {
        {"ORA_DIV(1, 0)", "ORA-01476: divisor is equal to zero"},
        {"ORA_NUM('12x')", "ORA-01722: invalid number"},
        {"ORA_NUM('12,5')", "ORA-01722: invalid number"},  // default NLS: '.' decimal
        {"ORA_DIV('a', 1)", "ORA-01722: invalid number"},
        {"ORA_DIV('  ', 1)", "ORA-01722: invalid number"},           // blanks are not NULL, nor a number
        {"ORA_DATE('15/03/2026')", "ORA-01843: not a valid month"},  // default DD-MON-RR
        {"ORA_TO_DATE('32/01/2026', 'DD/MM/YYYY')", "ORA-01847: day of month must be between 1 and last day of month"},
        {"ORA_TO_DATE('xx/01/2026', 'DD/MM/YYYY')",
         "ORA-01858: a non-numeric character was found where a numeric was expected"},
        {"ORA_TO_CHAR_NUM(1, '9Z')", "ORA-01481: invalid number format model"},
        {"ORA_SUBSTR('a')", "ORA-00909: invalid number of arguments"},
        {"ORA_SYSDATE(1)", "ORA-00909: invalid number of arguments"},
    };
    // The whole string is compared, so a wrong argument count must be reported by the function
    // when it runs; a refusal at prepare would carry the prefix and fail the match.
    for (const auto& c : cases) EXPECT_EQ(eval(c.expr), c.expected) << c.expr;
}

TEST_F(BuiltinsSql, DefaultDateFormatAndMovedClock) {
    // The text needs its own format to be read, while the output falls back to the session default
    // with its two-digit year.
    EXPECT_EQ(eval("ORA_TO_CHAR_DATE(ORA_TO_DATE('15/03/2026', 'DD/MM/YYYY'))"), "text:15-MAR-26");
    // Two and a half days back, or 60 hours; the fraction shows that the offset moves the time as
    // well as the date.
    state_.clockOffsetDays = -2.5;
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db_, "SELECT ORA_SYSDATE()", -1, &stmt, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // Read as a number, because eval() would return it as text.
    const double sysdate = sqlite3_column_double(stmt, 0);
    sqlite3_finalize(stmt);
    // Dates count in days, so 5.0 / 86400 is five seconds, enough for the time between the two
    // clock readings and a dropped fraction of a second.
    EXPECT_NEAR(sysdate, localNowDays() - 2.5, 5.0 / 86400);
    // Times 86400 gives seconds, which must equal their own rounding. The comparison allows a few
    // units in the last place, as most seconds have no exact binary fraction of a day.
    EXPECT_DOUBLE_EQ(sysdate * 86400, std::round(sysdate * 86400));  // whole seconds
}

}  // namespace
}  // namespace norva::db::sqlite
