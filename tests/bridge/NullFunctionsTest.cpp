// NVL, NVL2 and COALESCE: which argument is converted to which type, when
// the failing conversion must still run, and what is refused.
#include <gtest/gtest.h>

#include "EmittedValue.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/NullFunctions.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;

b::ExprPtr written(b::Expr::Kind kind) {
    auto e = std::make_unique<b::Expr>();
    e->kind = kind;
    return e;
}

std::vector<b::ExprPtr> columns(size_t n) {
    std::vector<b::ExprPtr> out;
    for (size_t k = 0; k < n; ++k) out.push_back(written(b::Expr::Kind::Column));
    return out;
}

const b::OraType kNumber = b::OraType::number(10);
const b::OraType kText = b::OraType::text(10);

TEST(NullFunctions, NvlConvertsTheSecondToTheFirstsTypeAndKeepsTheFailingConversion) {
    // NVL(n, 'x'): 'x' is read as a number, and Oracle raises ORA-01722 even
    // when n is not NULL, so the call is not COALESCE (which would skip it).
    const b::Emitted n = b::rewriteNvl({}, {value("n", kNumber), value("'x'", kText)}, columns(2), false);
    EXPECT_EQ(n.sql, "ORA_NVL(n, ORA_NUM('x'))");
    EXPECT_TRUE(n.type.isNumber());

    const b::Emitted t = b::rewriteNvl({}, {value("s", kText), value("7", kNumber)}, columns(2), false);
    EXPECT_TRUE(t.type.isText());
    EXPECT_EQ(t.sql, "ORA_NVL(s, ORA_TO_CHAR_NUM(7))");

    const b::Emitted same = b::rewriteNvl({}, {value("a", kNumber), value("b", kNumber)}, columns(2), false);
    EXPECT_EQ(same.sql, "COALESCE(a, b)");
}

TEST(NullFunctions, NvlOverANotNullValueFoldsOnlyInAConditionAndOnlyWithoutConversion) {
    const auto args = [] { return std::vector<b::Emitted>{value("k", kNumber, true), value("o", kNumber)}; };
    EXPECT_EQ(b::rewriteNvl({}, args(), columns(2), true).sql, "k");
    EXPECT_EQ(b::rewriteNvl({}, args(), columns(2), false).sql, "COALESCE(k, o)");
    EXPECT_TRUE(b::rewriteNvl({}, args(), columns(2), false).notNull);

    const b::Emitted converted = b::rewriteNvl({}, {value("k", kNumber, true), value("s", kText)}, columns(2), true);
    EXPECT_EQ(converted.sql, "ORA_NVL(k, ORA_NUM(s))");
}

TEST(NullFunctions, Nvl2ConvertsTheThirdToTheSecondsType) {
    const b::Emitted r = b::rewriteNvl2({}, {value("x", kText), value("1", kNumber), value("'2'", kText)});
    EXPECT_TRUE(r.type.isNumber());
    EXPECT_EQ(r.sql, "CASE WHEN x IS NOT NULL THEN 1 ELSE ORA_NUM('2') END");
}

TEST(NullFunctions, CoalesceRefusesMixedTypesButTakesNull) {
    try {
        b::rewriteCoalesce({}, {value("n", kNumber), value("s", kText)}, columns(2), false);
        FAIL() << "COALESCE(NUMBER, CHAR) was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 932);
    }
    const b::Emitted ok = b::rewriteCoalesce(
        {}, {value("n", kNumber), value("NULL", b::OraType::null()), value("m", kNumber, true)}, columns(3), false);
    EXPECT_EQ(ok.sql, "COALESCE(n, NULL, m)");
    EXPECT_TRUE(ok.notNull);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
