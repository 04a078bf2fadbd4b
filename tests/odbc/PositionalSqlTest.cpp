/*
 * Checks the rewriting of :NAME binds into the ? markers of ODBC, together with the list that says
 * which param stands behind each marker. A table of statements covers order, repeats, letter case,
 * quoted text and comments, and a second test covers a name without a param. No database is
 * needed.
 */
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/odbc/PositionalSql.h"

namespace norva::db::odbc {
namespace {

std::vector<Param> params(std::initializer_list<const char*> names) {
    std::vector<Param> out;
    for (const char* n : names) out.push_back(Param{n, DataType::Int32, Variant::fromInteger(0)});
    return out;
}

TEST(PositionalSql, BindsBecomeMarkersInTextOrderAndOnlyOutsideQuotedText) {
    struct Case {
        const char* sql;
        const char* expected;
        std::vector<std::string> order;  // the param behind each marker
    };
    // The order column holds the param's own spelling, not the statement's: with "a" and "B"
    // bound, ":B, :a, :b" gives three markers for B, a and B. In q'[:a ']' the inner quote does
    // not close the literal; only ]' does.
    const Case cases[] = {
        {"SELECT * FROM T WHERE A = :a AND B = :B", "SELECT * FROM T WHERE A = ? AND B = ?", {"a", "B"}},
        {"SELECT :B, :a, :b FROM DUAL", "SELECT ?, ?, ? FROM DUAL", {"B", "a", "B"}},
        {"SELECT ':a', \"X:a\" FROM T WHERE C = :A", "SELECT ':a', \"X:a\" FROM T WHERE C = ?", {"a"}},
        {"SELECT 'it''s :a' FROM T WHERE C = :b", "SELECT 'it''s :a' FROM T WHERE C = ?", {"B"}},
        {"SELECT q'[:a ']' FROM T WHERE C = :b", "SELECT q'[:a ']' FROM T WHERE C = ?", {"B"}},
        {"SELECT 1 -- :a\nFROM T /* :a */ WHERE C = :b", "SELECT 1 -- :a\nFROM T /* :a */ WHERE C = ?", {"B"}},
        {"BEGIN x := :a; y:=:b; END;", "BEGIN x := ?; y:=?; END;", {"a", "B"}},
        {"SELECT 1 FROM DUAL", "SELECT 1 FROM DUAL", {}},
    };
    const std::vector<Param> bound = params({"a", "B"});
    for (const Case& c : cases) {
        const PositionalSql out = toPositional(c.sql, bound);
        EXPECT_EQ(out.sql, c.expected);
        ASSERT_EQ(out.params.size(), c.order.size()) << c.sql;
        for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(out.params[i]->name, c.order[i]) << c.sql;
    }
}

TEST(PositionalSql, UnboundNameIsRefusedByName) {
    try {
        toPositional("SELECT * FROM T WHERE A = :a AND B = :missing", params({"a"}));
        FAIL() << "no error";
    } catch (const DbError& e) {
        EXPECT_NE(std::string(e.what()).find("'missing'"), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace norva::db::odbc
