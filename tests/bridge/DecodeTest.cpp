// DECODE's own conversions: the subject and the searches take the first
// search's type, the results the first result's; an aggregate part carries
// through.
#include <gtest/gtest.h>

#include "BoundValue.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/passes/Decode.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;

const b::OraType kNumber = b::OraType::number(10);
const b::OraType kText = b::OraType::text(10);
const b::OraType kNull = b::OraType::null();

// DECODE(subject, search1, result1, [search2, result2], [default]).
b::DecodeArgs decodeOf(b::BoundPtr subject, b::BoundPtr s1, b::BoundPtr r1, b::BoundPtr s2 = nullptr,
                       b::BoundPtr r2 = nullptr, b::BoundPtr otherwise = nullptr) {
    b::DecodeArgs args;
    args.subject = std::move(subject);
    args.searches.push_back(std::move(s1));
    args.results.push_back(std::move(r1));
    if (s2) {
        args.searches.push_back(std::move(s2));
        args.results.push_back(std::move(r2));
    }
    args.otherwise = std::move(otherwise);
    return args;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DecodeRule, SubjectAndSearchesTakeTheFirstSearchType) {
    // DECODE(n, 'a', ..., 2, ...): n is read as text, the later 2 as text too.
    const std::string d = b::print(*b::rewriteDecode(decodeOf(
        value("n", kNumber), value("'a'", kText), value("'x'", kText), value("2", kNumber), value("'y'", kText))));
    EXPECT_TRUE(contains(d, "ORA_TO_CHAR_NUM(n)")) << d;
    EXPECT_TRUE(contains(d, "ORA_TO_CHAR_NUM(2)")) << d;
    // A NULL first search leaves the subject's type to rule: the later '2' becomes a number.
    const std::string n = b::print(*b::rewriteDecode(decodeOf(
        value("n", kNumber), value("NULL", kNull), value("1", kNumber), value("'2'", kText), value("3", kNumber))));
    EXPECT_TRUE(contains(n, "(n IS ORA_NUM('2'))")) << n;
    EXPECT_TRUE(contains(n, "(n IS NULL)")) << n;
}

TEST(DecodeRule, ResultsTakeTheFirstResultTypeAndNullMeansText) {
    // DECODE(x, 1, 1, 'x'): the default is converted to a number (ORA-01722 when it runs).
    const b::BoundPtr num = b::rewriteDecode(
        decodeOf(value("x", kNumber), value("1", kNumber), value("1", kNumber), nullptr, nullptr, value("'x'", kText)));
    EXPECT_TRUE(num->type.isNumber());
    EXPECT_TRUE(contains(b::print(*num), "ELSE ORA_NUM('x')")) << b::print(*num);
    const b::BoundPtr text = b::rewriteDecode(decodeOf(value("x", kNumber), value("1", kNumber), value("NULL", kNull),
                                                       nullptr, nullptr, value("7", kNumber)));
    EXPECT_TRUE(text->type.isText());
    EXPECT_TRUE(contains(b::print(*text), "ELSE ORA_TO_CHAR_NUM(7)")) << b::print(*text);
}

TEST(DecodeRule, IncompatibleSearchIsRefused) {
    try {
        b::rewriteDecode(decodeOf(value("d", b::OraType::date()), value("1", kNumber), value("1", kNumber)));
        FAIL() << "a DATE subject against a NUMBER search was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 932);
    }
}

TEST(DecodeRule, AnAggregatePartMakesAnAggregate) {
    b::BoundPtr sum = value("SUM(x)", kNumber);
    sum->aggregate = true;
    const b::BoundPtr d = b::rewriteDecode(
        decodeOf(value("1", kNumber), value("y", kNumber), value("0", kNumber), nullptr, nullptr, std::move(sum)));
    EXPECT_TRUE(d->aggregate);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
