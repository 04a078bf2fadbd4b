// How (+) marks on bound conditions become joins: which sources are
// optional, where each condition goes, the join order, and the refusals.
#include <gtest/gtest.h>

#include "BoundValue.h"
#include "db/DbError.h"
#include "db/sqlite/bridge/passes/OuterJoin.h"

namespace norva::db::sqlite::testing {
namespace {

namespace b = bridge;

// Column X of source `source`, marked (+) when `marked`.
b::BoundPtr col(int source, bool marked = false) {
    b::BoundPtr c = value("x", b::OraType::number(5), true);
    c->sourceIndex = source;
    c->outerJoin = marked;
    return c;
}

b::BoundPtr eq(b::BoundPtr a, b::BoundPtr c) { return b::makeCompare("=", std::move(a), std::move(c)); }

std::vector<const b::Bound*> noLeftJoins(size_t sources) { return std::vector<const b::Bound*>(sources); }

std::vector<const b::Bound*> pointers(const std::vector<b::BoundPtr>& conds) {
    std::vector<const b::Bound*> out;
    for (const b::BoundPtr& c : conds) out.push_back(c.get());
    return out;
}

int refusal(const std::vector<b::BoundPtr>& conds, size_t sources, bool ansi = false) {
    try {
        b::planJoins(pointers(conds), noLeftJoins(sources), ansi);
    } catch (const DbError& e) {
        return e.oraCode();
    }
    return 0;
}

TEST(OuterJoinPlan, MarkedSourceIsJoinedAfterTheSourcesItsConditionsName) {
    // FROM a, b, c WHERE b.x(+) = c.x AND a.x = c.x AND b.x(+) = 1
    const auto conds =
        list(eq(col(1, true), col(2)), eq(col(0), col(2)), eq(col(1, true), value("1", b::OraType::number(1))));
    const b::JoinPlan plan = b::planJoins(pointers(conds), noLeftJoins(3), false);
    EXPECT_EQ(plan.optional, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(plan.order, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(plan.onConds[1], (std::vector<int>{0, 2}));
    EXPECT_EQ(plan.whereConds, (std::vector<int>{1}));
    // A LEFT JOIN's own ON comes first in its source's conditions.
    const auto on = eq(col(1), col(0));
    std::vector<const b::Bound*> left{nullptr, on.get()};
    const b::JoinPlan ansi = b::planJoins({}, left, true);
    EXPECT_EQ(ansi.onConds[1], (std::vector<int>{b::kOwnOn}));
    EXPECT_EQ(ansi.order, (std::vector<int>{0, 1}));
}

TEST(OuterJoinPlan, LoneTableJoinedToConstantsIsFiltered) {
    const auto conds = list(eq(col(0, true), value("1", b::OraType::number(1))));
    const b::JoinPlan plan = b::planJoins(pointers(conds), noLeftJoins(1), false);
    EXPECT_FALSE(plan.optional[0]);
    EXPECT_EQ(plan.whereConds.size(), 1u);
}

TEST(OuterJoinPlan, RefusalsAreOracles) {
    EXPECT_EQ(refusal(list(eq(col(0, true), col(1, true))), 2), 1468);                      // two optional tables
    EXPECT_EQ(refusal(list(eq(col(0, true), col(1)), eq(col(1, true), col(0))), 2), 1416);  // each other
    EXPECT_EQ(refusal(list(b::makeLogical("OR", eq(col(0, true), col(1)), eq(col(0), col(1)))), 2), 1719);
    EXPECT_EQ(refusal(list(eq(col(0, true), col(1))), 2, true), 25156);  // (+) beside JOIN syntax
}

}  // namespace
}  // namespace norva::db::sqlite::testing
