// DECODE's own conversions: the subject and the searches take the first
// search's type, the results the first result's; group facts carry through.
#include <gtest/gtest.h>

#include "EmittedValue.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/Decode.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;

const b::OraType kNumber = b::OraType::number(10);
const b::OraType kText = b::OraType::text(10);
const b::OraType kNull = b::OraType::null();

b::DecodeArgs decodeOf(b::Emitted subject, std::vector<std::pair<b::Emitted, b::Emitted>> pairs,
                       std::optional<b::Emitted> otherwise = std::nullopt) {
    b::DecodeArgs args;
    args.subject = std::move(subject);
    for (auto& [search, result] : pairs) {
        args.searches.push_back(std::move(search));
        args.results.push_back(std::move(result));
    }
    args.otherwise = std::move(otherwise);
    return args;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(DecodeRule, SubjectAndSearchesTakeTheFirstSearchType) {
    // DECODE(n, 'a', ..., 2, ...): n is read as text, the later 2 as text too.
    const b::Emitted d = b::rewriteDecode(decodeOf(
        value("n", kNumber), {{value("'a'", kText), value("'x'", kText)}, {value("2", kNumber), value("'y'", kText)}}));
    EXPECT_TRUE(contains(d.sql, "ORA_TO_CHAR_NUM(n)")) << d.sql;
    EXPECT_TRUE(contains(d.sql, "ORA_TO_CHAR_NUM(2)")) << d.sql;

    // A NULL first search leaves the subject's type to rule: the later '2' becomes a number.
    const b::Emitted n = b::rewriteDecode(decodeOf(value("n", kNumber), {{value("NULL", kNull), value("1", kNumber)},
                                                                         {value("'2'", kText), value("3", kNumber)}}));
    EXPECT_TRUE(contains(n.sql, "(n IS ORA_NUM('2'))")) << n.sql;
    EXPECT_TRUE(contains(n.sql, "(n IS NULL)")) << n.sql;
}

TEST(DecodeRule, ResultsTakeTheFirstResultTypeAndNullMeansText) {
    // DECODE(x, 1, 1, 'x'): the default is converted to a number (ORA-01722 when it runs).
    const b::Emitted num = b::rewriteDecode(
        decodeOf(value("x", kNumber), {{value("1", kNumber), value("1", kNumber)}}, value("'x'", kText)));
    EXPECT_TRUE(num.type.isNumber());
    EXPECT_TRUE(contains(num.sql, "ELSE ORA_NUM('x')")) << num.sql;

    const b::Emitted text = b::rewriteDecode(
        decodeOf(value("x", kNumber), {{value("1", kNumber), value("NULL", kNull)}}, value("7", kNumber)));
    EXPECT_TRUE(text.type.isText());
    EXPECT_TRUE(contains(text.sql, "ELSE ORA_TO_CHAR_NUM(7)")) << text.sql;
}

TEST(DecodeRule, IncompatibleSearchIsRefused) {
    try {
        b::rewriteDecode(decodeOf(value("d", b::OraType::date()), {{value("1", kNumber), value("1", kNumber)}}));
        FAIL() << "a DATE subject against a NUMBER search was accepted";
    } catch (const DbError& e) {
        EXPECT_EQ(e.oraCode(), 932);
    }
}

TEST(DecodeRule, GroupFactsCarryFromEveryPart) {
    b::Emitted sum = value("SUM(x)", kNumber);
    sum.aggregate = true;
    b::Emitted local = value("t1.\"Y\"", kNumber);
    local.groupSafe = false;
    const b::Emitted d = b::rewriteDecode(decodeOf(value("1", kNumber), {{local, value("0", kNumber)}}, sum));
    EXPECT_TRUE(d.aggregate);
    EXPECT_FALSE(d.groupSafe);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
