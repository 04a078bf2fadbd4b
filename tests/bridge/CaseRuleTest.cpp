// CASE: results of one type (NULL goes with any), a simple CASE compares as
// `=` does, and an aggregate in any part makes the whole an aggregate.
#include <gtest/gtest.h>

#include <optional>

#include "BoundValue.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/passes/CaseRule.h"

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
    EXPECT_TRUE(b::rewriteCase(searched({kNull, kNumber}))->type.isNumber());
    EXPECT_TRUE(b::rewriteCase(searched({kText, b::OraType::text(9)}))->type.size == 9);
}

TEST(CaseRule, SimpleCaseComparesTheOperandAsEqualsDoes) {
    b::CaseArgs args;
    args.operand = value("s", kText);
    args.branches.emplace_back(value("1", kNumber), value("'um'", kText));
    const b::BoundPtr r = b::rewriteCase(std::move(args));
    EXPECT_EQ(b::print(*r), "CASE WHEN (ORA_NUM(s) = 1) THEN 'um' END");
}

TEST(CaseRule, AnAggregateInAnyPartMakesAnAggregate) {
    for (int part = 0; part < 3; ++part) {
        b::CaseArgs args = searched({kNumber}, kNumber);
        args.operand = part == 0 ? value("s", kNumber) : nullptr;
        b::Bound& holder = part == 0 ? *args.operand : part == 1 ? *args.branches[0].second : *args.otherwise;
        holder.aggregate = true;
        EXPECT_TRUE(b::rewriteCase(std::move(args))->aggregate) << "part " << part;
    }
    EXPECT_FALSE(b::rewriteCase(searched({kNumber}, kNumber))->aggregate);
}

}  // namespace
}  // namespace norva::db::sqlite::testing
