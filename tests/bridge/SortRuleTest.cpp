// The ORDER BY pass on hand-built queries: where NULLs go, and which keys
// sort through ORA_NUM_KEY because they may hold numbers too long for SQLite.
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/sqlite/bridge/passes/SortRule.h"
#include "db/sqlite/bridge/printing/Printer.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;
using Nulls = b::OrderItem::Nulls;

// Unconstrained NUMBER and NUMBER(5) are the two sides of the rule: keys of the first type are
// wrapped in ORA_NUM_KEY, keys of the second keep the form they were written in.
const b::OraType kLong = b::OraType::number();    // unconstrained: may be long
const b::OraType kShort = b::OraType::number(5);  // fits SQLite's integers

// The node prints as the text given here, so each test passes the qualified name it expects to
// read back, such as t1.C inside ORA_NUM_KEY(t1.C).
b::BoundPtr column(const std::string& sql, const b::OraType& type) {
    b::BoundPtr n = b::makeNode(b::Bound::Kind::Column);
    n->sql = sql;
    n->type = type;
    n->rowValue = true;
    return n;
}

// One SELECT block over a single source, t1, with an item for each column in the same order.
// Position 2 over the columns A and B therefore means the item t1.B.
std::unique_ptr<b::BoundBlock> block(const std::vector<b::ColumnDef>& columns) {
    auto blk = std::make_unique<b::BoundBlock>();
    for (const b::ColumnDef& c : columns) blk->items.push_back({column("t1." + c.name, c.type), c});
    b::BoundSource t;
    t.name = "\"T\"";
    t.alias = "t1";
    blk->from.push_back(std::move(t));
    return blk;
}

// A sort term given by its position, counted from 1, with no expression set. The tests look at
// expr afterwards to see whether the rule replaced the position.
b::BoundOrderTerm position(int p, bool descending = false, Nulls nulls = Nulls::Default) {
    b::BoundOrderTerm t;
    t.position = p;
    t.descending = descending;
    t.nulls = nulls;
    return t;
}

// Stands in for the alias supplier where the rule must sort in place. A call marks the test as
// failed without stopping it; the returned text only satisfies the signature.
std::string noAlias() {
    ADD_FAILURE() << "a query that needs no outer alias asked for one";
    return "x";
}

// Without a written placement the direction decides: ascending ends with the NULLs, descending
// starts with them. The last two cases write the opposite of their direction's default, and it is
// kept.
TEST(SortRule, NullsGoWhereOracleSortsThem) {
    struct Case {
        bool descending;
        Nulls written, expected;
    };
    const Case cases[] = {
        {false, Nulls::Default, Nulls::Last},
        {true, Nulls::Default, Nulls::First},
        {false, Nulls::First, Nulls::First},
        {true, Nulls::Last, Nulls::Last},
    };
    for (const Case& c : cases) {
        b::BoundSelect q;
        q.columns = {{"A", kShort}};
        q.terms.push_back({block(q.columns), nullptr});
        q.orderBy.push_back(position(1, c.descending, c.written));
        b::sortRule(q, noAlias);
        EXPECT_EQ(q.orderBy[0].nulls, c.expected) << "descending " << c.descending;
        EXPECT_EQ(q.orderBy[0].position, 1);
        EXPECT_FALSE(q.orderBy[0].expr) << "a short number keeps its position";
    }
}

TEST(SortRule, LongNumbersInOneBlockSortByValue) {
    b::BoundSelect q;
    q.columns = {{"A", kShort}, {"B", kLong}};
    q.terms.push_back({block(q.columns), nullptr});
    q.orderBy.push_back(position(2));
    b::BoundOrderTerm expr;
    expr.expr = column("t1.C", kLong);
    q.orderBy.push_back(std::move(expr));
    b::sortRule(q, noAlias);
    // ASSERT stops the test here because the next line dereferences expr, which is null when a
    // position is kept.
    ASSERT_TRUE(q.orderBy[0].expr) << "a long-number position sorts by its item";
    EXPECT_EQ(b::print(*q.orderBy[0].expr), "ORA_NUM_KEY(t1.B)");
    EXPECT_EQ(b::print(*q.orderBy[1].expr), "ORA_NUM_KEY(t1.C)");
    EXPECT_TRUE(q.outerAlias.empty());
}

// The sort applies to the combined rows, where neither block's t1 can be named. The whole query
// becomes a subselect under the supplied alias, and the long column is read from it as t9."B",
// while the short one stays position 1.
TEST(SortRule, CompoundQueryWithLongNumbersIsSortedFromOutside) {
    auto compound = [](std::vector<b::ColumnDef> columns) {
        auto q = std::make_unique<b::BoundSelect>();
        q->columns = columns;
        q->terms.push_back({block(columns), nullptr});
        q->terms.push_back({block(columns), nullptr});
        q->ops.push_back(b::SetOp::Union);
        q->orderBy.push_back(position(1));
        q->orderBy.push_back(position(2, true));
        return q;
    };
    auto q = compound({{"A", kShort}, {"B", kLong}});
    b::sortRule(*q, [] { return std::string("t9"); });
    EXPECT_EQ(q->outerAlias, "t9");
    EXPECT_FALSE(q->orderBy[0].expr);
    ASSERT_TRUE(q->orderBy[1].expr);
    EXPECT_EQ(b::print(*q->orderBy[1].expr), "ORA_NUM_KEY(t9.\"B\")");
    const std::string sql = b::print(*q);
    // Searching backwards from offset 0 can match only at the very start, so the text has to open
    // with the wrapper.
    EXPECT_EQ(sql.rfind("SELECT * FROM (SELECT ", 0), 0u) << sql;
    EXPECT_NE(sql.find(") AS t9 ORDER BY 1 ASC NULLS LAST, ORA_NUM_KEY(t9.\"B\") DESC NULLS FIRST"), std::string::npos)
        << sql;

    // Columns named alike cannot be read by name: positions stay.
    auto twice = compound({{"A", kShort}, {"A", kLong}});
    b::sortRule(*twice, noAlias);
    EXPECT_TRUE(twice->outerAlias.empty());
    EXPECT_FALSE(twice->orderBy[1].expr);
}

// The same, run: numbers longer than a double holds sort by value, in one
// block and in a compound query, with NULLs where Oracle puts them. Each row
// is told by its CHAVE.
TEST(SortRule, LongNumbersSortByValueWhenRun) {
    TestDb db;
    db.run("INSERT INTO norva.clausula_in (chave, numero) VALUES (1, 123456789012345678901234567890)");
    db.run("INSERT INTO norva.clausula_in (chave, numero) VALUES (2, 5)");
    db.run("INSERT INTO norva.clausula_in (chave, numero) VALUES (3, NULL)");
    db.run("INSERT INTO norva.clausula_in (chave, numero) VALUES (4, -123456789012345678901234567890.5)");
    // Joins the first column of the rows into one string. Descending, 3124 reads as NULL, the
    // 30-digit number, 5 and the long negative one.
    auto keys = [&](const std::string& sql) {
        std::string out;
        for (const TestDb::Row& r : db.run(sql)) out += r[0];
        return out;
    };
    EXPECT_EQ(keys("SELECT chave FROM norva.clausula_in ORDER BY numero DESC"), "3124");
    EXPECT_EQ(keys("SELECT chave, numero FROM norva.clausula_in ORDER BY 2"), "4213");
    // Row 2 meets both conditions, as 5 is above 0 and below 6, and UNION keeps it once. The sort
    // key is the alias n, which only the first block declares.
    EXPECT_EQ(keys("SELECT chave, numero n FROM norva.clausula_in WHERE numero > 0 UNION "
                   "SELECT chave, numero FROM norva.clausula_in WHERE numero IS NULL OR numero < 6 ORDER BY n DESC"),
              "3124");
}

}  // namespace
}  // namespace norva::db::sqlite::testing
