// Oracle's answers, statement by statement, from the hand-written fixture
// oracle_answers.txt: each case gives the rule it follows, the statement and
// the rows (or the ORA- error) Oracle gives for it.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "TestDb.h"
#include "db/DbError.h"

namespace norva::db::sqlite::testing {
namespace {

struct Case {
    std::string rule;
    std::string sql;
    std::vector<TestDb::Row> rows;  // "= a | b" lines; "= (no rows)" for none
    std::string error;              // "! ORA-nnnnn"
    int line = 0;
};

TestDb::Row splitRow(const std::string& text) {
    TestDb::Row row;
    std::string cell;
    std::istringstream in(text);
    while (std::getline(in, cell, '|')) {
        const size_t b = cell.find_first_not_of(' '), e = cell.find_last_not_of(' ');
        row.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
    }
    return row;
}

// "+ statement" lines set up the data; a case is "# rule", statement lines,
// then its answer lines.
void readFixture(std::vector<std::string>& setup, std::vector<Case>& cases) {
    std::ifstream in(NORVA_ORACLE_ANSWERS);
    ASSERT_TRUE(in) << NORVA_ORACLE_ANSWERS;
    std::string line;
    Case current;
    int number = 0;
    bool answered = false;
    auto flush = [&] {
        if (!current.sql.empty()) cases.push_back(current);
        current = Case();
        answered = false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (line.empty()) continue;
        if (line.rfind("+ ", 0) == 0) {
            setup.push_back(line.substr(2));
        } else if (line.rfind("# ", 0) == 0) {
            flush();
            current.rule = line.substr(2);
        } else if (line.rfind("= ", 0) == 0 || line.rfind("! ", 0) == 0) {
            answered = true;
            if (line[0] == '!')
                current.error = line.substr(2);
            else if (line != "= (no rows)")
                current.rows.push_back(splitRow(line.substr(2)));
        } else {
            if (answered) flush();
            if (current.sql.empty()) current.line = number;
            current.sql += (current.sql.empty() ? "" : " ") + line;
        }
    }
    flush();
}

// The ORA- code a failure carries, whether the bridge refused the statement
// or SQLite raised it while running.
std::string oraCodeOf(const std::string& message, int code) {
    if (code > 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, "ORA-%05d", code);
        return buf;
    }
    std::smatch m;
    if (std::regex_search(message, m, std::regex("ORA-[0-9]{5}"))) return m.str();
    return "no ORA code: " + message;
}

TEST(OracleAnswers, EveryCaseAnswersAsOracle) {
    std::vector<std::string> setup;
    std::vector<Case> cases;
    readFixture(setup, cases);
    ASSERT_FALSE(cases.empty());
    TestDb db;
    for (const std::string& s : setup) db.run(s);
    for (const Case& c : cases) {
        SCOPED_TRACE("line " + std::to_string(c.line) + ": " + c.rule + "\n  " + c.sql);
        std::vector<TestDb::Row> rows;
        std::string error;
        try {
            rows = db.run(c.sql);
        } catch (const DbError& e) {
            error = oraCodeOf(e.what(), e.oraCode());
        } catch (const std::exception& e) {
            error = oraCodeOf(e.what(), 0);
        }
        if (!c.error.empty()) {
            EXPECT_EQ(error, c.error);
        } else {
            EXPECT_EQ(error, "");
            EXPECT_EQ(rows, c.rows);
        }
    }
}

// ROWNUM's bound may be a bind: it is read once for the whole query.
TEST(OracleAnswers, RownumBoundByABind) {
    TestDb db;
    db.run("INSERT INTO norva.clausula_in (chave) VALUES (1)");
    db.run("INSERT INTO norva.clausula_in (chave) VALUES (2)");
    db.run("INSERT INTO norva.clausula_in (chave) VALUES (3)");
    const std::string sql = "SELECT COUNT(*) FROM norva.clausula_in WHERE ROWNUM <= :n";
    EXPECT_EQ(db.run(sql, {{"N", "2"}}), (std::vector<TestDb::Row>{{"2"}}));
    EXPECT_EQ(db.run(sql, {{"N", "'2'"}}), (std::vector<TestDb::Row>{{"2"}}));
    EXPECT_EQ(db.run(sql, {{"N", "NULL"}}), (std::vector<TestDb::Row>{{"0"}}));
    EXPECT_EQ(db.run(sql, {{"N", "1e30"}}), (std::vector<TestDb::Row>{{"3"}}));
}

}  // namespace
}  // namespace norva::db::sqlite::testing
