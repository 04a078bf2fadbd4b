// norva-sql cuts scripts where Oracle's shell would: never inside a string,
// a quoted name or a comment.
#include <gtest/gtest.h>

#include "SqlScript.h"
#include "db/DbError.h"

namespace {

using Statements = std::vector<std::string>;

TEST(SqlScript, StatementsEndWhereTheShellWouldEndThem) {
    const struct {
        const char* script;
        Statements expected;
    } cases[] = {
        {"SELECT 1 FROM DUAL;\nSELECT 2 FROM DUAL;\n", {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
        {"SELECT 1 FROM DUAL; SELECT 2 FROM DUAL", {"SELECT 1 FROM DUAL", "SELECT 2 FROM DUAL"}},
        {"SELECT 1 /* ends here;\n not; */ FROM DUAL;", {"SELECT 1 /* ends here;\n not; */ FROM DUAL"}},
        {"SELECT 'a;\nb;' FROM DUAL -- no;\n;", {"SELECT 'a;\nb;' FROM DUAL"}},
        {"SELECT \"X;\" FROM T;", {"SELECT \"X;\" FROM T"}},
        {"-- a note;\n/* another; */\nDELETE FROM T\n/\nSELECT 1 FROM DUAL", {"DELETE FROM T", "SELECT 1 FROM DUAL"}},
        {"BEGIN P.A(1); P.B('x;'); END;\nSELECT 1 FROM DUAL;", {"BEGIN P.A(1); P.B('x;'); END;", "SELECT 1 FROM DUAL"}},
        {"DECLARE N NUMBER; BEGIN IF 1 = 1 THEN P.A(1); END IF; BEGIN NULL; END; END;\n/\n",
         {"DECLARE N NUMBER; BEGIN IF 1 = 1 THEN P.A(1); END IF; BEGIN NULL; END; END;"}},
        {"SELECT 4 / 2 FROM DUAL;", {"SELECT 4 / 2 FROM DUAL"}},
        {";;\n  \n-- only a comment", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(SqlScript::split(c.script), c.expected) << c.script;
}

TEST(SqlScript, AScriptTheLexerCannotReadRunsNotAtAll) {
    EXPECT_THROW(SqlScript::split("SELECT 1 FROM DUAL;\nSELECT 'open FROM DUAL;\n"), norva::db::DbError);
    // A comment that never closes would hide the rest of the script.
    for (const char* text :
         {"SELECT 1 FROM DUAL;\n/* until the end\nSELECT 2 FROM DUAL;\n", "SELECT 1 FROM DUAL; /* a */ /* b"}) {
        try {
            SqlScript::split(text);
            ADD_FAILURE() << "accepted: " << text;
        } catch (const norva::db::DbError& e) {
            EXPECT_EQ(e.oraCode(), 1742) << e.what();
        }
    }
    EXPECT_THROW(SqlScript::single("SELECT 1 FROM DUAL /* open"), norva::db::DbError);
    // Closed comments and a "/*" inside a line comment or a string are not one.
    EXPECT_EQ(SqlScript::split("SELECT '/*' FROM DUAL; -- see /* here\n/* done */").size(), 1u);
}

TEST(SqlScript, OneStatementIsRunAsGiven) {
    EXPECT_EQ(SqlScript::single("  SELECT 'a;b' FROM DUAL;  "), "SELECT 'a;b' FROM DUAL");
    EXPECT_EQ(SqlScript::single("BEGIN P.A; END;"), "BEGIN P.A; END;");
    // Two statements stay two: the server refuses them, the shell does not
    // quietly run the first.
    EXPECT_EQ(SqlScript::single("SELECT 1 FROM DUAL; SELECT 2 FROM DUAL"), "SELECT 1 FROM DUAL; SELECT 2 FROM DUAL");
}

TEST(SqlScript, InteractiveLinesWaitForTheEndOfAString) {
    SqlScript script;
    EXPECT_TRUE(script.addLine("SELECT 'first;").empty());
    EXPECT_TRUE(script.pending());
    EXPECT_EQ(script.addLine("second' FROM DUAL; SELECT 2"), Statements{"SELECT 'first;\nsecond' FROM DUAL"});
    EXPECT_EQ(script.addLine("FROM DUAL;"), Statements{"SELECT 2\nFROM DUAL"});
    EXPECT_FALSE(script.pending());
}

}  // namespace
