// NVL/COALESCE over a value that is never NULL, in a join or filter, is read
// as that value: same answers, and the comparison can use an index.
#include <gtest/gtest.h>

#include "TestDb.h"
#include "db/sqlite/bridge/FoldNvl.h"

namespace norva::db::sqlite::testing {
namespace {

using Rows = std::vector<TestDb::Row>;
namespace b = bridge;

b::ExprPtr written(b::Expr::Kind kind) {
    auto e = std::make_unique<b::Expr>();
    e->kind = kind;
    return e;
}

b::Emitted emitted(const char* sql, b::OraType type, bool notNull) {
    b::Emitted e;
    e.sql = sql;
    e.type = type;
    e.notNull = notNull;
    return e;
}

b::OraType charType(int size) {
    b::OraType t = b::OraType::text(size);
    t.fixed = true;
    return t;
}

TEST(FoldNvlRule, FoldsOnlyWhenTheOtherArgumentsCannotShow) {
    using K = b::Expr::Kind;
    const b::Emitted keyCol = emitted("t1.\"ID\"", b::OraType::number(10), true);
    const b::Emitted nullableCol = emitted("t1.\"X\"", b::OraType::number(10), false);
    struct Case {
        const char* what;
        b::Emitted first;
        K secondKind;
        b::Emitted second;
        bool folds;
    };
    const Case cases[] = {
        {"NOT NULL column over a column", keyCol, K::Column, emitted("t2.\"ID\"", b::OraType::number(10), false), true},
        {"NOT NULL column over NULL", keyCol, K::Null, emitted("NULL", b::OraType::null(), false), true},
        {"NOT NULL column over a number bind", keyCol, K::Bind, emitted("?1", b::OraType::number(), false), true},
        {"nullable first argument", nullableCol, K::Column, emitted("t2.\"ID\"", b::OraType::number(10), false), false},
        {"second argument is a call", keyCol, K::Call, emitted("ORA_ABS(t2.\"ID\")", b::OraType::number(), false),
         false},
        {"routine named without parentheses", keyCol, K::Column, emitted("PKG__F()", b::OraType::number(), false),
         false},
        {"a bind of unknown type may need converting", keyCol, K::Bind, emitted("?1", b::OraType::unknown(), false),
         false},
        {"another family", keyCol, K::String, emitted("'x'", charType(1), true), false},
        {"CHAR over VARCHAR2 compares differently", emitted("t1.\"UF\"", charType(2), true), K::Column,
         emitted("t2.\"S\"", b::OraType::text(2), false), false},
    };
    for (const Case& c : cases) {
        std::vector<b::ExprPtr> exprs;
        exprs.push_back(written(K::Column));
        exprs.push_back(written(c.secondKind));
        EXPECT_EQ(b::foldsToFirstArgument(exprs, {c.first, c.second}), c.folds) << c.what;
    }
    // An aggregate is NULL over no rows whatever its argument.
    b::Emitted maxOfKey = keyCol;
    maxOfKey.aggregate = true;
    std::vector<b::ExprPtr> exprs;
    exprs.push_back(written(K::Call));
    exprs.push_back(written(K::Number));
    EXPECT_FALSE(b::foldsToFirstArgument(exprs, {maxOfKey, emitted("0", b::OraType::wholeNumber(), true)}));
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

TEST_F(FoldNvlFixture, FoldedJoinUsesTheIndex) {
    db.exec(R"(CREATE INDEX HIST_ID ON "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" (ID_HISTORICO_ABERTURA_CAMARA))");
    // The opening is the inner loop only if it can be searched by its id.
    const Translation t = translate(
        "select h.id_camara from norva_pec.historico_abertura_camara_item i, "
        "norva_pec.historico_abertura_camara h "
        "where h.id_historico_abertura_camara = nvl(i.id_historico_abertura_camara, h.id_historico_abertura_camara) "
        "and i.id_registro_abate = 100",
        db.catalog());
    ASSERT_EQ(t.sqliteSql.size(), 1u);
    const Rows plan = db.runSqlite("EXPLAIN QUERY PLAN " + t.sqliteSql[0], t.paramNames[0], {});
    bool searchedById = false;
    for (const auto& row : plan)
        searchedById = searchedById || row.back().find("USING INDEX HIST_ID") != std::string::npos;
    EXPECT_TRUE(searchedById) << t.sqliteSql[0];
    EXPECT_EQ(
        db.run("select h.id_camara from norva_pec.historico_abertura_camara_item i, "
               "norva_pec.historico_abertura_camara h where h.id_historico_abertura_camara = "
               "nvl(i.id_historico_abertura_camara, h.id_historico_abertura_camara) and i.id_registro_abate = 100"),
        (Rows{{"7"}}));
}

}  // namespace
}  // namespace norva::db::sqlite::testing
