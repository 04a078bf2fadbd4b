// The stages on one expression: what the binder builds, what the rewrite
// passes make of it, and the group check over the written result.
#include <gtest/gtest.h>

#include "TestCatalog.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/binding/Binder.h"
#include "db/sqlite/bridge/parsing/Parser.h"
#include "db/sqlite/bridge/passes/GroupCheck.h"
#include "db/sqlite/bridge/passes/Rewrite.h"
#include "db/sqlite/bridge/printing/Printer.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;
using K = b::Bound::Kind;

// Subqueries are the query level's business: here each is a one-column row
// set named V of type `subqueryType`.
struct FixedQueries : b::QueryBinder {
    b::OraType subqueryType = b::OraType::text(5);
    int aliases = 0;
    b::BoundQuery bindSubquery(const b::Query&, const b::Scope*) override {
        const b::ColumnDef column{"V", subqueryType, false};
        auto block = std::make_unique<b::BoundBlock>();
        block->items.push_back({b::makeLiteral("'x'", subqueryType), column});
        auto select = std::make_shared<b::BoundSelect>();
        select->terms.push_back({std::move(block), nullptr});
        select->columns = {column};
        return {std::move(select), {column}};
    }
    std::string newAlias() override { return "q" + std::to_string(++aliases); }
    void readsOuterName(const b::Scope*) override {}
};

// One table T: N NUMBER(5) NOT NULL, S VARCHAR2(10), C CHAR(2).
struct BoundTree : ::testing::Test {
    TestCatalog catalog;
    BindTypes bindTypes{{"NUM", BindType::Number}, {"TXT", BindType::Text}};
    b::BindSlots slots{bindTypes};
    FixedQueries queries;
    b::ExprBinder binder{catalog, slots, queries};
    b::Scope scope;
    b::Statement statement;  // keeps the parsed expression alive

    void SetUp() override {
        b::Source t;
        t.alias = "T";
        t.aliased = true;
        t.sqlAlias = "t1";
        b::OraType fixed = b::OraType::text(2);
        fixed.fixed = true;
        t.columns = {{"N", b::OraType::number(5), true}, {"S", b::OraType::text(10), false}, {"C", fixed, false}};
        scope.sources.push_back(t);
    }

    b::BoundPtr bind(const std::string& expression) {
        statement = b::parseStatement("SELECT " + expression + " FROM DUAL");
        b::BindContext ctx;
        ctx.scope = &scope;
        ctx.windowAllowed = true;
        return binder.bind(*statement.query->terms[0].block->items[0].expr, ctx);
    }
    b::BoundPtr rewritten(const std::string& expression, b::Place place = b::Place::Value) {
        return b::rewrite(bind(expression), place);
    }
};

TEST_F(BoundTree, TheBinderResolvesNamesBindsAndLiteralsWithoutConverting) {
    const b::BoundPtr n = bind("NVL(T.S, :NUM) = 'a '");
    ASSERT_EQ(n->kind, K::Compare);
    const b::Bound& call = *n->args[0];
    ASSERT_EQ(call.kind, K::Call);
    ASSERT_NE(call.builtin, nullptr);  // typed and written by the call pass
    EXPECT_EQ(call.args[0]->kind, K::Column);
    EXPECT_EQ(call.args[0]->sql, "t1.\"S\"");
    EXPECT_TRUE(call.args[0]->rowValue);
    EXPECT_EQ(call.args[1]->kind, K::Bind);
    EXPECT_EQ(call.args[1]->slot, 1);
    EXPECT_TRUE(call.args[1]->type.isNumber());
    const b::Bound& literal = *n->args[1];
    EXPECT_TRUE(literal.isString());
    EXPECT_TRUE(literal.type.fixed);  // a text literal is a CHAR
    EXPECT_EQ(literal.type.size, 2);
}

TEST_F(BoundTree, BindsAreNumberedInTheOrderWrittenAcrossSubqueries) {
    const b::BoundPtr n = bind(":TXT IN (SELECT 1 FROM DUAL) AND :NUM = :TXT");
    EXPECT_EQ(slots.names(), (std::vector<std::string>{"TXT", "NUM"}));
    EXPECT_EQ(n->args[0]->kind, K::InQuery);
}

TEST_F(BoundTree, ConversionsBecomeNodesOfTheirOwn) {
    // S is text, :NUM a number: Oracle reads S as a number.
    const b::BoundPtr n = rewritten("T.S = :NUM");
    ASSERT_EQ(n->kind, K::Compare);
    ASSERT_EQ(n->args[0]->kind, K::Convert);
    EXPECT_EQ(n->args[0]->name, "ORA_NUM");
    EXPECT_EQ(n->args[0]->args[0]->sql, "t1.\"S\"");
    EXPECT_EQ(n->args[1]->kind, K::Bind);
    // DECODE is a CASE over IS, its NULL search matching NULL.
    const b::BoundPtr d = rewritten("DECODE(T.S, NULL, 0, 1)");
    ASSERT_EQ(d->kind, K::Case);
    EXPECT_EQ(d->args[0]->op, "IS");
    // A CHAR column against a literal: the literal padded to the column's size.
    EXPECT_EQ(b::print(*rewritten("T.C = 'a'")), "(t1.\"C\" = 'a ')");
    // A number subquery read against text: the left side converted.
    queries.subqueryType = b::OraType::number();
    EXPECT_EQ(rewritten("T.S IN (SELECT 1 FROM DUAL)")->args[0]->kind, K::Convert);
}

TEST_F(BoundTree, TypeErrorsComeFromThePasses) {
    try {
        rewritten("SYSDATE + SYSDATE");
        FAIL() << "DATE + DATE was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 975);
    }
    try {
        bind("NO_SUCH_COLUMN");
        FAIL() << "an unknown name was bound";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 904);
    }
}

// The call and construct passes choose the driver's function by the
// arguments' types and give the result its type.
TEST_F(BoundTree, CallsAndConstructsAreWrittenByTheirArgumentsTypes) {
    struct Case {
        const char* expression;
        const char* written;  // as printed, or "" when refused with `code`
        int code;
    };
    const Case cases[] = {
        {"TO_CHAR(T.N)", "ORA_TO_CHAR_NUM(t1.\"N\")", 0},
        {"TO_CHAR(SYSDATE, 'YYYY')", "ORA_TO_CHAR_DATE(ORA_SYSDATE(), 'YYYY')", 0},
        {"TRUNC(T.S)", "ORA_TRUNC_NUM(ORA_NUM(t1.\"S\"))", 0},
        {"TRUNC(SYSDATE)", "ORA_TRUNC_DATE(ORA_SYSDATE())", 0},
        {"LISTAGG(T.S, ',') WITHIN GROUP (ORDER BY T.N DESC)", "ORA_LISTAGG(t1.\"S\", ',', t1.\"N\", 3)", 0},
        {"CAST(T.S AS NUMBER(5, 2))", "ORA_FIT_NUMBER(ORA_NUM(t1.\"S\"), 5, 2)", 0},
        {"CAST(T.N AS CHAR(3))", "ORA_CAST_TEXT(ORA_TO_CHAR_NUM(t1.\"N\"), 3, 1)", 0},
        {"EXTRACT(YEAR FROM SYSDATE)", "CAST(ORA_TO_CHAR_DATE(ORA_SYSDATE(), 'YYYY') AS INTEGER)", 0},
        {"EXTRACT(YEAR FROM T.N)", "", 30076},
        {"EXTRACT(HOUR FROM SYSDATE)", "", 30076},
        {"TRIM(LEADING '0' FROM T.S)", "ORA_TRIM_FROM(t1.\"S\", '0', 'L')", 0},
        // A text read as a number may be long: ordered through ORA_CMP.
        {"T.N > ANY (1, T.S)", "((t1.\"N\" > 1) OR (ORA_CMP(t1.\"N\", ORA_NUM(t1.\"S\")) > 0))", 0},
        {"NVL2(T.S, 1, 'x')", "CASE WHEN (t1.\"S\" IS NOT NULL) THEN 1 ELSE ORA_NUM('x') END", 0},
        {"COALESCE(T.N, 'x')", "", 932},
    };
    for (const Case& c : cases) {
        try {
            EXPECT_EQ(b::print(*rewritten(c.expression)), c.written) << c.expression;
            EXPECT_EQ(c.code, 0) << c.expression << " was accepted";
        } catch (const DbError& e) {
            EXPECT_EQ(e.oraCode(), c.code) << c.expression;
        }
    }
    // Result types follow the arguments.
    EXPECT_EQ(rewritten("SUBSTR(T.S, 1, 3)")->type.size, 3);
    EXPECT_TRUE(rewritten("SUM(T.N)")->type.integral);
    EXPECT_EQ(rewritten("TO_CHAR(SYSDATE, 'YYYY')")->type.size, 6);
}

TEST_F(BoundTree, GroupCheckMatchesKeysByWrittenForm) {
    const std::set<std::string> keys{"t1.\"S\""};
    struct Case {
        const char* expression;
        bool safe;
    };
    const Case cases[] = {
        {"T.S || 'x'", true},                         // a key inside an expression
        {"NVL(T.S, 'x')", true},                      // the key and a constant
        {"T.N", false},                               // a column of the block that is not a key
        {"MAX(T.N) + 1", true},                       // an aggregate over any column
        {"T.N + SUM(T.N)", false},                    // the column outside the aggregate
        {"ROW_NUMBER() OVER (ORDER BY T.N)", false},  // an analytic call reads the rows
        {"ROW_NUMBER() OVER (ORDER BY T.S)", true},
    };
    for (const Case& c : cases) {
        const b::BoundPtr n = rewritten(c.expression);
        EXPECT_EQ(b::checkGroup(*n, keys).groupSafe, c.safe) << c.expression;
        EXPECT_EQ(b::checkGroup(*n, keys).sql, b::print(*n)) << c.expression;
    }
    EXPECT_FALSE(b::groupSafe(*rewritten("T.S")));  // without keys nothing of the block is a key
    EXPECT_TRUE(b::groupSafe(*rewritten("COUNT(*)")));
}

}  // namespace
}  // namespace norva::db::sqlite::testing
