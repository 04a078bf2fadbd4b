// Which side of a comparison Oracle converts, and to what; a number meeting a
// date is refused rather than compared as whatever SQLite stores.
#include <gtest/gtest.h>

#include "db/DbError.h"
#include "db/sqlite/bridge/passes/CompareConversions.h"
#include "db/sqlite/bridge/passes/Conversions.h"
#include "db/sqlite/bridge/printing/Printer.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;
using F = b::OraType::Family;

b::OraType typeOf(F f) {
    switch (f) {
        case F::Number: return b::OraType::number(10);
        case F::Text: return b::OraType::text(5);
        case F::Date: return b::OraType::date();
        case F::Null: return b::OraType::null();
        default: return b::OraType::unknown();
    }
}

b::BoundPtr value(F f) {
    b::BoundPtr e = b::makeNode(b::Bound::Kind::Column);
    e->sql = "t1.\"X\"";
    e->type = typeOf(f);
    return e;
}

// The families after converting, or the ORA code raised.
struct Outcome {
    F a, b;
    int code = 0;
};

Outcome compared(F a, F b) {
    b::BoundPtr x = value(a), y = value(b);
    try {
        b::convertForComparison(x, y);
    } catch (const DbError& e) {
        return {a, b, e.oraCode()};
    }
    return {x->type.family, y->type.family, 0};
}

TEST(CompareConversions, PairsConvertTowardsNumberOrDate) {
    struct Case {
        F a, b;
        F wantA, wantB;
        int code;
    };
    const Case cases[] = {
        {F::Number, F::Text, F::Number, F::Number, 0},     {F::Text, F::Number, F::Number, F::Number, 0},
        {F::Date, F::Text, F::Date, F::Date, 0},           {F::Text, F::Date, F::Date, F::Date, 0},
        {F::Text, F::Text, F::Text, F::Text, 0},            // text stays text (padding decided later)
        {F::Number, F::Unknown, F::Number, F::Unknown, 0},  // an untyped bind is left alone
        {F::Null, F::Text, F::Null, F::Text, 0},           {F::Number, F::Date, F::Number, F::Date, 932},
        {F::Date, F::Number, F::Date, F::Number, 932},
    };
    for (const Case& c : cases) {
        const Outcome o = compared(c.a, c.b);
        const std::string what = b::typeName(typeOf(c.a)) + " vs " + b::typeName(typeOf(c.b));
        EXPECT_EQ(o.code, c.code) << what;
        if (c.code) continue;
        EXPECT_EQ(o.a, c.wantA) << what;
        EXPECT_EQ(o.b, c.wantB) << what;
    }
}

TEST(CompareConversions, TextMeetingANumberIsReadThroughTheNumberConversion) {
    b::BoundPtr text = value(F::Text), number = value(F::Number);
    b::convertForComparison(text, number);
    EXPECT_EQ(text->kind, b::Bound::Kind::Convert);
    EXPECT_EQ(b::print(*text), "ORA_NUM(t1.\"X\")");  // raises ORA-01722 at run time when not a number
    EXPECT_EQ(b::print(*number), "t1.\"X\"");         // the number side keeps its index
}

TEST(CompareConversions, BetweenIsJudgedAsItsTwoComparisons) {
    EXPECT_EQ(b::betweenTarget(*value(F::Text), *value(F::Number), *value(F::Text)).family, F::Number);
    EXPECT_EQ(b::betweenTarget(*value(F::Text), *value(F::Text), *value(F::Date)).family, F::Date);
    EXPECT_EQ(b::betweenTarget(*value(F::Date), *value(F::Text), *value(F::Text)).family, F::Date);
    EXPECT_FALSE(b::betweenTarget(*value(F::Text), *value(F::Text), *value(F::Text)).isKnown());
}

std::vector<b::BoundPtr> items(std::initializer_list<F> families) {
    std::vector<b::BoundPtr> out;
    for (F f : families) out.push_back(value(f));
    return out;
}

TEST(CompareConversions, InListConvertsEveryMemberWhenAnyIsANumber) {
    b::BoundPtr left = value(F::Text);
    std::vector<b::BoundPtr> mixed = items({F::Text, F::Number, F::Text});
    EXPECT_TRUE(b::convertInList(left, mixed));
    EXPECT_TRUE(left->type.isNumber());
    for (const b::BoundPtr& it : mixed) EXPECT_TRUE(it->type.isNumber());

    b::BoundPtr date = value(F::Date);
    std::vector<b::BoundPtr> texts = items({F::Text});
    EXPECT_TRUE(b::convertInList(date, texts));
    EXPECT_TRUE(texts[0]->type.isDate());

    b::BoundPtr plain = value(F::Text);
    std::vector<b::BoundPtr> same = items({F::Text, F::Text});
    EXPECT_FALSE(b::convertInList(plain, same));
    EXPECT_TRUE(same[1]->type.isText());

    b::BoundPtr dateLeft = value(F::Date);
    std::vector<b::BoundPtr> number = items({F::Number});
    EXPECT_THROW(b::convertInList(dateLeft, number), DbError);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
