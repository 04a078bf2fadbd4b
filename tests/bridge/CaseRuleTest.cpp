// CASE: results of one type (NULL goes with any), a simple CASE compares as
// `=` does, and group facts come from every part.
#include <gtest/gtest.h>

#include "EmittedValue.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/CaseRule.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;

const b::OraType kNumber = b::OraType::number(5);
const b::OraType kText = b::OraType::text(3);
const b::OraType kNull = b::OraType::null();

int refusal(b::CaseArgs args) {
    try {
        b::rewriteCase(std::move(args));
    } catch (const DbError& e) {
        return e.oraCode();
    }
    return 0;
}

b::CaseArgs searched(std::vector<b::OraType> results, std::optional<b::OraType> otherwise = std::nullopt) {
    b::CaseArgs args;
    for (const b::OraType& t : results) args.branches.emplace_back(value("c", kNumber), value("r", t));
    if (otherwise) args.otherwise = value("o", *otherwise);
    return args;
}

TEST(CaseRule, ResultsMustShareAFamily) {
    EXPECT_EQ(refusal(searched({kNumber, kText})), 932);
    EXPECT_EQ(refusal(searched({kNumber}, kText)), 932);
    EXPECT_EQ(refusal(searched({kNull, kNumber}, kNumber)), 0);
    EXPECT_TRUE(b::rewriteCase(searched({kNull, kNumber})).type.isNumber());
    EXPECT_TRUE(b::rewriteCase(searched({kText, b::OraType::text(9)})).type.size == 9);
}

TEST(CaseRule, SimpleCaseComparesTheOperandAsEqualsDoes) {
    b::CaseArgs args;
    args.operand = value("s", kText);
    args.branches.emplace_back(value("1", kNumber), value("'um'", kText));
    const b::Emitted r = b::rewriteCase(std::move(args));
    EXPECT_EQ(r.sql, "CASE WHEN (ORA_NUM(s) = 1) THEN 'um' END");
}

TEST(CaseRule, GroupFactsComeFromEveryPart) {
    b::CaseArgs args = searched({kNumber}, kNumber);
    args.otherwise->aggregate = true;
    args.branches[0].first.groupSafe = false;
    const b::Emitted r = b::rewriteCase(std::move(args));
    EXPECT_TRUE(r.aggregate);
    EXPECT_FALSE(r.groupSafe);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
