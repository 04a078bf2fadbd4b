// NVL/COALESCE over a value that is never NULL, in a join or filter, is read
// as that value: same answers, and the comparison can use an index.
#include <gtest/gtest.h>

#include <functional>

#include "BoundValue.h"
#include "TestDb.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/passes/FoldNvl.h"

namespace norva::db::sqlite::testing {
namespace {

using Rows = std::vector<TestDb::Row>;
namespace b = bridge;

b::OraType charType(int size) {
    b::OraType t = b::OraType::text(size);
    t.fixed = true;
    return t;
}

b::BoundPtr node(b::Bound::Kind kind, const char* sql, b::OraType type, bool notNull = false) {
    b::BoundPtr n = value(sql, type, notNull);
    n->kind = kind;
    if (kind == b::Bound::Kind::Call) n->name = sql;
    return n;
}

b::BoundPtr nullLiteral() {
    b::BoundPtr n = b::makeLiteral("NULL", b::OraType::null());
    n->literal = b::Bound::LiteralKind::Null;
    return n;
}

TEST(FoldNvlRule, FoldsOnlyWhenTheOtherArgumentsCannotShow) {
    using K = b::Bound::Kind;
    using b::Place;
    const auto keyCol = [] { return value("t1.\"ID\"", b::OraType::number(10), true); };
    struct Case {
        const char* what;
        std::function<b::BoundPtr()> first, second;
        bool foldsInWhere, foldsInHaving;
    };
    const Case cases[] = {
        {"NOT NULL column over a column", keyCol, [] { return value("t2.\"ID\"", b::OraType::number(10)); }, true,
         false},
        {"NOT NULL column over NULL", keyCol, nullLiteral, true, true},
        {"NOT NULL column over a number bind", keyCol, [] { return node(K::Bind, "?1", b::OraType::number()); }, true,
         true},
        {"nullable first argument", [] { return value("t1.\"X\"", b::OraType::number(10)); },
         [] { return value("t2.\"ID\"", b::OraType::number(10)); }, false, false},
        {"second argument is a call", keyCol, [] { return node(K::Call, "ORA_ABS", b::OraType::number()); }, false,
         false},
        {"a bind of unknown type may need converting", keyCol,
         [] { return node(K::Bind, "?1", b::OraType::unknown()); }, false, false},
        {"another family", keyCol, [] { return node(K::Literal, "'x'", charType(1), true); }, false, false},
        {"CHAR over VARCHAR2 compares differently", [] { return value("t1.\"UF\"", charType(2), true); },
         [] { return value("t2.\"S\"", b::OraType::text(2)); }, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b::foldsToFirstArgument(list(c.first(), c.second()), Place::Filter), c.foldsInWhere) << c.what;
        // Under HAVING only constants may go: the group check still sees every column.
        EXPECT_EQ(b::foldsToFirstArgument(list(c.first(), c.second()), Place::GroupFilter), c.foldsInHaving) << c.what;
        EXPECT_FALSE(b::foldsToFirstArgument(list(c.first(), c.second()), Place::Value)) << c.what;
    }
    // An aggregate is NULL over no rows whatever its argument.
    b::BoundPtr maxOfKey = keyCol();
    maxOfKey->aggregate = true;
    EXPECT_FALSE(b::foldsToFirstArgument(list(std::move(maxOfKey), node(K::Literal, "0", b::OraType::wholeNumber())),
                                         Place::Filter));
}

TEST(FoldNvlRule, DecodeFoldsOnlyInItsNvlForm) {
    using b::Place;
    const auto key = [] { return value("t1.\"ID\"", b::OraType::number(10), true); };
    const auto other = [] { return value("t2.\"ID\"", b::OraType::number(10)); };
    struct Case {
        const char* what;
        std::vector<b::BoundPtr> args;
        bool folds;
    };
    Case cases[] = {
        {"DECODE(key, NULL, other, key)", list(key(), nullLiteral(), other(), key()), true},
        {"the default is another value", list(key(), nullLiteral(), other(), other()), false},
        {"the search is not NULL", list(key(), value("0", b::OraType::number(1)), other(), key()), false},
        {"a nullable subject", list(other(), nullLiteral(), key(), other()), false},
        {"a NULL result would make it text", list(key(), nullLiteral(), nullLiteral(), key()), false},
        {"more searches", list(key(), nullLiteral(), other(), nullLiteral(), other(), key()), false},
    };
    for (Case& c : cases) EXPECT_EQ(b::foldDecode(c.args, Place::Filter) != nullptr, c.folds) << c.what;
    std::vector<b::BoundPtr> inSelect = list(key(), nullLiteral(), other(), key());
    EXPECT_EQ(b::foldDecode(inSelect, Place::Value), nullptr);
}

// Openings 1 and 2; items of opening 1 only, one of them on band 2. The item's
// opening id is NOT NULL, but an outer join or a union can still bring NULLs.
class FoldNvlFixture : public ::testing::Test {
protected:
    void SetUp() override {
        db.exec(R"(INSERT INTO "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA)
                   VALUES (1, 7), (2, 7))");
        db.exec(R"(INSERT INTO "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM"
                   (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA) VALUES (1, 100, 1), (1, 101, 2))");
    }
    TestDb db;
};

TEST_F(FoldNvlFixture, AnswersAsWithoutFolding) {
    struct Case {
        const char* sql;
        Rows expected;
    };
    const Case cases[] = {
        // The item's id is never NULL: each item meets its own opening.
        {"select h.id_historico_abertura_camara, i.id_registro_abate "
         "from norva_pec.historico_abertura_camara_item i, norva_pec.historico_abertura_camara h "
         "where h.id_historico_abertura_camara = nvl(i.id_historico_abertura_camara, h.id_historico_abertura_camara) "
         "order by 1, 2",
         {{"1", "100"}, {"1", "101"}}},
        {"select h.id_historico_abertura_camara, i.id_registro_abate "
         "from norva_pec.historico_abertura_camara_item i, norva_pec.historico_abertura_camara h "
         "where coalesce(i.id_historico_abertura_camara, h.id_historico_abertura_camara, 0) = "
         "h.id_historico_abertura_camara order by 1, 2",
         {{"1", "100"}, {"1", "101"}}},
        // Outer-joined, the item's id is NULL for opening 2, where NVL gives
        // the opening's own id: opening 2 stays.
        {"select h.id_historico_abertura_camara, i.id_registro_abate "
         "from norva_pec.historico_abertura_camara h, norva_pec.historico_abertura_camara_item i "
         "where i.id_historico_abertura_camara (+) = h.id_historico_abertura_camara "
         "and nvl(i.id_historico_abertura_camara, h.id_historico_abertura_camara) = h.id_historico_abertura_camara "
         "order by 1, 2",
         {{"1", "100"}, {"1", "101"}, {"2", "<null>"}}},
        {"select h.id_historico_abertura_camara, i.id_registro_abate "
         "from norva_pec.historico_abertura_camara h left join norva_pec.historico_abertura_camara_item i "
         "on i.id_historico_abertura_camara = h.id_historico_abertura_camara and i.banda = 2 "
         "where nvl(i.id_historico_abertura_camara, 0) = 0 order by 1",
         {{"2", "<null>"}}},
        // A union that adds a NULL id: that row matches every opening.
        {"select h.id_historico_abertura_camara, x.banda "
         "from (select id_historico_abertura_camara id, banda from norva_pec.historico_abertura_camara_item "
         "      union all select null, 9 from dual) x, norva_pec.historico_abertura_camara h "
         "where h.id_historico_abertura_camara = nvl(x.id, h.id_historico_abertura_camara) order by 1, 2",
         {{"1", "1"}, {"1", "2"}, {"1", "9"}, {"2", "9"}}},
        // Through an inline view the id keeps NOT NULL.
        {"select h.id_historico_abertura_camara, x.banda "
         "from (select id_historico_abertura_camara id, banda from norva_pec.historico_abertura_camara_item) x, "
         "     norva_pec.historico_abertura_camara h "
         "where h.id_historico_abertura_camara = nvl(x.id, h.id_historico_abertura_camara) order by 1, 2",
         {{"1", "1"}, {"1", "2"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(db.run(c.sql), c.expected) << c.sql;
}

// A subquery in the WHERE of an outer join sees the optional table's columns
// as possibly NULL: there NVL over the item's id must not fold.
TEST_F(FoldNvlFixture, SubqueryUnderAnOuterJoinKeepsNvl) {
    EXPECT_EQ(db.run("select h.id_historico_abertura_camara from norva_pec.historico_abertura_camara h, "
                     "norva_pec.historico_abertura_camara_item i "
                     "where i.id_historico_abertura_camara (+) = h.id_historico_abertura_camara "
                     "and exists (select 1 from norva_pec.historico_abertura_camara h2 "
                     "where h2.id_historico_abertura_camara = nvl(i.id_historico_abertura_camara, 2)) order by 1"),
              (Rows{{"1"}, {"1"}, {"2"}}));
}

// DECODE(x, NULL, y, x) is NVL(x, y) written long; under HAVING only a
// constant may be dropped. Each answer holds with or without the fold.
TEST_F(FoldNvlFixture, DecodeFormAndHavingAnswerAsWithoutFolding) {
    const char* const unionWithNull =
        "(select id_historico_abertura_camara id, banda from norva_pec.historico_abertura_camara_item "
        " union all select null, 9 from dual) x";
    struct Case {
        std::string sql;
        Rows expected;
    };
    const Case cases[] = {
        {"select h.id_historico_abertura_camara, i.id_registro_abate "
         "from norva_pec.historico_abertura_camara_item i, norva_pec.historico_abertura_camara h "
         "where decode(i.id_historico_abertura_camara, null, h.id_historico_abertura_camara, "
         "i.id_historico_abertura_camara) = h.id_historico_abertura_camara order by 1, 2",
         {{"1", "100"}, {"1", "101"}}},
        // Outer-joined the item's id may be NULL: DECODE then gives the opening's id.
        {"select h.id_historico_abertura_camara, i.id_registro_abate "
         "from norva_pec.historico_abertura_camara h, norva_pec.historico_abertura_camara_item i "
         "where i.id_historico_abertura_camara (+) = h.id_historico_abertura_camara and i.banda (+) = 2 "
         "and decode(i.id_historico_abertura_camara, null, h.id_historico_abertura_camara, "
         "i.id_historico_abertura_camara) = h.id_historico_abertura_camara order by 1, 2",
         {{"1", "101"}, {"2", "<null>"}}},
        {std::string("select h.id_historico_abertura_camara, x.banda from ") + unionWithNull +
             ", norva_pec.historico_abertura_camara h where decode(x.id, null, h.id_historico_abertura_camara, x.id) "
             "= h.id_historico_abertura_camara order by 1, 2",
         {{"1", "1"}, {"1", "2"}, {"1", "9"}, {"2", "9"}}},
        {"select i.id_historico_abertura_camara, count(*) from norva_pec.historico_abertura_camara_item i "
         "group by i.id_historico_abertura_camara having nvl(i.id_historico_abertura_camara, 0) = 1",
         {{"1", "2"}}},
        {std::string("select x.id, count(*) from ") + unionWithNull + " group by x.id having nvl(x.id, 0) = 0",
         {{"<null>", "1"}}},
    };
    for (const Case& c : cases) EXPECT_EQ(db.run(c.sql), c.expected) << c.sql;
    // Folding must not hide a column that is not grouped.
    try {
        db.run(
            "select i.id_historico_abertura_camara from norva_pec.historico_abertura_camara_item i "
            "group by i.id_historico_abertura_camara having nvl(i.id_historico_abertura_camara, i.banda) = 1");
        ADD_FAILURE() << "an ungrouped column under HAVING was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 979);
    }
}

TEST_F(FoldNvlFixture, FoldedJoinUsesTheIndex) {
    db.exec(R"(CREATE INDEX HIST_ID ON "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" (ID_HISTORICO_ABERTURA_CAMARA))");
    const char* const forms[] = {
        "nvl(i.id_historico_abertura_camara, h.id_historico_abertura_camara)",
        "decode(i.id_historico_abertura_camara, null, h.id_historico_abertura_camara, i.id_historico_abertura_camara)",
    };
    for (const char* form : forms) {
        const std::string sql = std::string(
                                    "select h.id_camara from norva_pec.historico_abertura_camara_item i, "
                                    "norva_pec.historico_abertura_camara h where h.id_historico_abertura_camara = ") +
                                form + " and i.id_registro_abate = 100";
        // The opening is the inner loop only if it can be searched by its id.
        const Translation t = translate(sql, db.catalog());
        ASSERT_EQ(t.sqliteSql.size(), 1u);
        const Rows plan = db.runSqlite("EXPLAIN QUERY PLAN " + t.sqliteSql[0], t.paramNames[0], {});
        bool searchedById = false;
        for (const auto& row : plan)
            searchedById = searchedById || row.back().find("USING INDEX HIST_ID") != std::string::npos;
        EXPECT_TRUE(searchedById) << t.sqliteSql[0];
        EXPECT_EQ(db.run(sql), (Rows{{"7"}})) << form;
    }
}

}  // namespace
}  // namespace norva::db::sqlite::testing
