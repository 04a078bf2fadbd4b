// Names bind to the right column of the right block, with Oracle's scoping
// and errors; binds get one slot per name and the type of their value.
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/sqlite/bridge/binding/Binder.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;

b::Source source(const char* alias, std::vector<b::ColumnDef> columns, bool aliased = true) {
    b::Source s;
    s.alias = alias;
    s.schema = "NORVA";
    s.aliased = aliased;
    s.columns = std::move(columns);
    s.table = true;
    return s;
}

b::ColumnDef col(const char* name, bool notNull = false) { return {name, b::OraType::number(10), notNull}; }

b::Expr name(std::vector<std::string> parts) {
    b::Expr e;
    e.kind = b::Expr::Kind::Column;
    e.partQuoted.assign(parts.size(), false);
    e.parts = std::move(parts);
    return e;
}

int errorCode(const b::Expr& e, const b::Scope* scope) {
    try {
        b::bindName(e, scope);
    } catch (const DbError& err) {
        return err.oraCode();
    }
    return -1;
}

// SELECT ... FROM H, L WHERE ... (SELECT ... FROM H ...): an outer block with
// two tables and an inner block whose alias H hides the outer one.
struct NestedBlocks : ::testing::Test {
    b::Scope outer, inner;
    void SetUp() override {
        outer.sources.push_back(source("H", {col("ID", true), col("LOTE")}));
        outer.sources.push_back(source("L", {col("ID"), col("PESO")}));
        inner.sources.push_back(source("H", {col("ID", true), col("PH")}));
        inner.outer = &outer;
    }
};

TEST_F(NestedBlocks, InnermostBlockWinsAndOuterNamesAreCorrelations) {
    const b::BoundName own = b::bindName(name({"H", "ID"}), &inner);
    ASSERT_EQ(own.source, &inner.sources[0]);
    EXPECT_TRUE(own.local);
    EXPECT_EQ(own.sourceIndex, 0);

    const b::BoundName correlated = b::bindName(name({"PESO"}), &inner);
    ASSERT_EQ(correlated.source, &outer.sources[1]);
    EXPECT_FALSE(correlated.local);
    EXPECT_EQ(correlated.sourceIndex, 1);
    EXPECT_EQ(correlated.column->name, "PESO");
    EXPECT_TRUE(outer.sources[1].used);
}

TEST_F(NestedBlocks, QualifiedNameDoesNotFallThroughToAnOuterTableOfTheSameAlias) {
    // The outer H has LOTE, but inside, H is the inner table, which has none.
    const b::BoundName r = b::bindName(name({"H", "LOTE"}), &inner);
    EXPECT_EQ(r.source, nullptr);
    EXPECT_TRUE(r.qualifierWithoutColumn);

    const b::BoundName unknown = b::bindName(name({"NADA"}), &inner);
    EXPECT_EQ(unknown.source, nullptr);
    EXPECT_FALSE(unknown.qualifierWithoutColumn);
}

TEST_F(NestedBlocks, AmbiguityIsJudgedPerBlock) {
    // ID is in both H and L of the outer block...
    EXPECT_EQ(errorCode(name({"ID"}), &outer), 918);
    // ...but the inner block has a single ID, which hides them.
    EXPECT_EQ(b::bindName(name({"ID"}), &inner).source, &inner.sources[0]);
}

TEST(Binder, InlineViewNamingAColumnTwiceIsAmbiguous) {
    b::Scope s;
    s.sources.push_back(source("V", {col("A"), col("A")}));
    EXPECT_EQ(errorCode(name({"A"}), &s), 918);
    EXPECT_EQ(errorCode(name({"V", "A"}), &s), 918);
}

TEST(Binder, SchemaQualifiedNamesMatchOnlyUnaliasedTables) {
    b::Scope s;
    s.sources.push_back(source("CARCACA", {col("ID")}, /*aliased=*/false));
    EXPECT_NE(b::bindName(name({"NORVA", "CARCACA", "ID"}), &s).source, nullptr);
    EXPECT_EQ(b::bindName(name({"OUTRO", "CARCACA", "ID"}), &s).source, nullptr);

    s.sources[0].aliased = true;  // FROM NORVA.CARCACA CARCACA: only the alias qualifies
    EXPECT_EQ(b::bindName(name({"NORVA", "CARCACA", "ID"}), &s).source, nullptr);
    EXPECT_NE(b::bindName(name({"CARCACA", "ID"}), &s).source, nullptr);
}

TEST(Binder, NotNullHoldsOnlyOutsideAnOuterJoin) {
    b::Scope s;
    s.sources.push_back(source("H", {col("ID", true), col("LOTE")}));
    EXPECT_TRUE(b::bindName(name({"ID"}), &s).notNull());
    EXPECT_FALSE(b::bindName(name({"LOTE"}), &s).notNull());
    s.sources[0].optional = true;
    EXPECT_FALSE(b::bindName(name({"ID"}), &s).notNull());
}

TEST(Binder, RowidBelongsToOneTableRow) {
    b::Scope outer, s;
    outer.sources.push_back(source("O", {col("ID")}));
    s.outer = &outer;
    s.sources.push_back(source("H", {col("ID")}));
    s.sources.push_back(source("L", {col("ID")}));
    auto codeOf = [](const b::Expr& e, const b::Scope* scope) {
        try {
            b::bindRowid(e, scope);
        } catch (const DbError& err) {
            return err.oraCode();
        }
        return -1;
    };
    EXPECT_EQ(codeOf(name({"ROWID"}), &s), 918);  // H's or L's?
    const b::BoundRowid own = b::bindRowid(name({"L", "ROWID"}), &s);
    EXPECT_EQ(own.source, &s.sources[1]);
    EXPECT_TRUE(own.local);
    const b::BoundRowid correlated = b::bindRowid(name({"O", "ROWID"}), &s);
    EXPECT_EQ(correlated.source, &outer.sources[0]);
    EXPECT_FALSE(correlated.local);
    EXPECT_EQ(codeOf(name({"X", "ROWID"}), &s), 904);

    b::Scope views;
    views.sources.push_back(source("V", {col("ID")}));
    views.sources[0].table = false;  // an inline view
    views.sources.push_back(source("DUAL", {}));
    views.sources[1].dual = true;
    views.sources[1].table = false;
    EXPECT_EQ(codeOf(name({"V", "ROWID"}), &views), 1446);
    EXPECT_EQ(codeOf(name({"DUAL", "ROWID"}), &views), 1446);
}

TEST(Binder, LevelNeedsARowGeneratorInItsOwnBlock) {
    b::Scope outer, inner;
    outer.sources.push_back(source("DUAL", {col("LEVEL")}));
    outer.sources[0].generator = true;
    inner.sources.push_back(source("H", {col("ID")}));
    inner.outer = &outer;
    EXPECT_EQ(&b::bindLevel(&outer), &outer.sources[0]);
    try {
        b::bindLevel(&inner);  // the outer block's generator does not count
        FAIL() << "LEVEL bound outside its block";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 1788);
    }
}

TEST(Binder, BindSlotsNumberNamesByFirstUseWithTheBoundValuesType) {
    const BindTypes types{
        {"N", BindType::Number}, {"T", BindType::Text}, {"D", BindType::Date}, {"W", BindType::WholeNumber}};
    b::BindSlots slots(types);
    EXPECT_EQ(slots.slot("T"), 1);
    EXPECT_EQ(slots.slot("N"), 2);
    EXPECT_EQ(slots.slot("T"), 1);
    EXPECT_EQ(slots.names(), (std::vector<std::string>{"T", "N"}));

    EXPECT_TRUE(slots.typeOf("N").isNumber());
    EXPECT_FALSE(slots.typeOf("N").integral);
    EXPECT_TRUE(slots.typeOf("W").integral);
    EXPECT_TRUE(slots.typeOf("T").isText());
    EXPECT_FALSE(slots.typeOf("T").fixed);  // a bound text is a VARCHAR2, not padded
    EXPECT_TRUE(slots.typeOf("D").isDate());
    EXPECT_FALSE(slots.typeOf("UNBOUND").isKnown());

    slots.clear();  // each call of a block is its own statement
    EXPECT_EQ(slots.slot("N"), 1);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
