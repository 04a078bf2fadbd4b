// NVL, NVL2 and COALESCE: which argument is converted to which type, when
// the failing conversion must still run, and what is refused.
#include <gtest/gtest.h>

#include "BoundValue.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/passes/NullFunctions.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;
using b::Place;

const b::OraType kNumber = b::OraType::number(10);
const b::OraType kText = b::OraType::text(10);

std::string nvl(b::BoundPtr first, b::BoundPtr second, Place place = Place::Value) {
    return b::print(*b::rewriteNvl(list(std::move(first), std::move(second)), place));
}

TEST(NullFunctions, NvlConvertsTheSecondToTheFirstsTypeAndKeepsTheFailingConversion) {
    // NVL(n, 'x'): 'x' is read as a number, and Oracle raises ORA-01722 even
    // when n is not NULL, so the call is not COALESCE (which would skip it).
    const b::BoundPtr n = b::rewriteNvl(list(value("n", kNumber), value("'x'", kText)), Place::Value);
    EXPECT_EQ(b::print(*n), "ORA_NVL(n, ORA_NUM('x'))");
    EXPECT_TRUE(n->type.isNumber());
    const b::BoundPtr t = b::rewriteNvl(list(value("s", kText), value("7", kNumber)), Place::Value);
    EXPECT_TRUE(t->type.isText());
    EXPECT_EQ(b::print(*t), "ORA_NVL(s, ORA_TO_CHAR_NUM(7))");
    EXPECT_EQ(nvl(value("a", kNumber), value("b", kNumber)), "COALESCE(a, b)");
}

TEST(NullFunctions, NvlOverANotNullValueFoldsOnlyInAConditionAndOnlyWithoutConversion) {
    EXPECT_EQ(nvl(value("k", kNumber, true), value("o", kNumber), Place::Filter), "k");
    EXPECT_EQ(nvl(value("k", kNumber, true), value("o", kNumber)), "COALESCE(k, o)");
    EXPECT_TRUE(b::rewriteNvl(list(value("k", kNumber, true), value("o", kNumber)), Place::Value)->notNull);
    EXPECT_EQ(nvl(value("k", kNumber, true), value("s", kText), Place::Filter), "ORA_NVL(k, ORA_NUM(s))");
}

TEST(NullFunctions, Nvl2ConvertsTheThirdToTheSecondsType) {
    const b::BoundPtr r = b::rewriteNvl2(list(value("x", kText), value("1", kNumber), value("'2'", kText)));
    EXPECT_TRUE(r->type.isNumber());
    EXPECT_EQ(b::print(*r), "CASE WHEN (x IS NOT NULL) THEN 1 ELSE ORA_NUM('2') END");
}

TEST(NullFunctions, CoalesceRefusesMixedTypesButTakesNull) {
    try {
        b::rewriteCoalesce(list(value("n", kNumber), value("s", kText)), Place::Value);
        FAIL() << "COALESCE(NUMBER, CHAR) was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 932);
    }
    const b::BoundPtr ok = b::rewriteCoalesce(
        list(value("n", kNumber), value("NULL", b::OraType::null()), value("m", kNumber, true)), Place::Value);
    EXPECT_EQ(b::print(*ok), "COALESCE(n, NULL, m)");
    EXPECT_TRUE(ok->notNull);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
