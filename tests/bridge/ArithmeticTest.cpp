// The operators' typing rules: dates move by days, DATE - DATE is a number
// of days, || is text, and the combinations Oracle refuses are refused.
#include <gtest/gtest.h>

#include "BoundValue.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/passes/Arithmetic.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;
using F = b::OraType::Family;

const b::OraType kDate = b::OraType::date();
const b::OraType kNumber = b::OraType::number(5);
const b::OraType kText = b::OraType::text(3);

TEST(ArithmeticRule, ResultTypesAndRefusals) {
    struct Case {
        const char* what;
        const char* op;
        b::OraType a, b;
        F result;  // Unknown: refused with `code`
        int code;
    };
    const Case cases[] = {
        {"date + days", "+", kDate, kNumber, F::Date, 0},      {"days + date", "+", kNumber, kDate, F::Date, 0},
        {"date - days", "-", kDate, kNumber, F::Date, 0},      {"date + text days", "+", kDate, kText, F::Date, 0},
        {"date - date", "-", kDate, kDate, F::Number, 0},      {"date + date", "+", kDate, kDate, F::Unknown, 975},
        {"days - date", "-", kNumber, kDate, F::Unknown, 932}, {"date * number", "*", kDate, kNumber, F::Unknown, 932},
        {"text + number", "+", kText, kNumber, F::Number, 0},  {"number || date", "||", kNumber, kDate, F::Text, 0},
    };
    for (const Case& c : cases) {
        try {
            const b::BoundPtr r = b::arithmetic(c.op, value("a", c.a), value("b", c.b));
            EXPECT_EQ(c.code, 0) << c.what << " was accepted";
            EXPECT_EQ(r->type.family, c.result) << c.what;
        } catch (const DbError& e) {
            EXPECT_EQ(e.oraCode(), c.code) << c.what;
        }
    }
}

TEST(ArithmeticRule, DateDifferenceIsExactDaysNotAFloatSubtraction) {
    const b::BoundPtr r = b::arithmetic("-", value("a", kDate), value("b", kDate));
    EXPECT_EQ(b::print(*r), "ORA_DAYS_BETWEEN(a, b)");
}

TEST(ArithmeticRule, ConcatenationSizeIsTheSumCappedAtTheLongestText) {
    EXPECT_EQ(b::arithmetic("||", value("a", kText), value("b", b::OraType::text(4)))->type.size, 7);
    EXPECT_EQ(b::arithmetic("||", value("a", b::OraType::text(3000)), value("b", b::OraType::text(3000)))->type.size,
              b::kMaxTextSize);
    EXPECT_EQ(b::arithmetic("||", value("a", kText), value("b", b::OraType::text()))->type.size, 0);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
