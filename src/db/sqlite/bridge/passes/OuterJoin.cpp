#include "db/sqlite/bridge/passes/OuterJoin.h"

#include <set>

#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

struct ConjunctRefs {
    std::set<int> marked;  // sources written with (+)
    std::set<int> plain;   // other local sources
};

// Walks one condition; its subqueries are already translated, their (+)
// belonging to them.
void collectRefs(const Bound& e, ConjunctRefs& refs, bool underOrOrIn) {
    if (e.kind == Bound::Kind::Column) {
        if (e.outerJoin) {
            if (underOrOrIn) fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
            if (e.sourceIndex >= 0) refs.marked.insert(e.sourceIndex);
        } else if (e.sourceIndex >= 0) {
            refs.plain.insert(e.sourceIndex);
        }
        return;
    }
    const bool nested = underOrOrIn || (e.kind == Bound::Kind::Logical && e.op == "OR") ||
                        e.kind == Bound::Kind::InList || e.kind == Bound::Kind::InQuery ||
                        e.kind == Bound::Kind::Quantified;
    for (const auto& a : e.args) collectRefs(*a, refs, nested);
}

// Inner sources first, then each optional one once the sources its
// conditions name are placed.
void orderSources(JoinPlan& plan, const std::vector<std::set<int>>& dependsOn) {
    const size_t sourceCount = plan.optional.size();
    std::vector<bool> placed(sourceCount, false);
    for (size_t k = 0; k < sourceCount; ++k) {
        if (!plan.optional[k]) {
            plan.order.push_back(int(k));
            placed[k] = true;
        }
    }
    while (plan.order.size() < sourceCount) {
        bool progress = false;
        for (size_t k = 0; k < sourceCount; ++k) {
            if (placed[k]) continue;
            bool ready = true;
            for (int d : dependsOn[k]) ready = ready && placed[d];
            if (!ready) continue;
            plan.order.push_back(int(k));
            placed[k] = true;
            progress = true;
        }
        if (!progress) fail(1416, "two tables cannot be outer-joined to each other");
    }
    if (!plan.order.empty() && plan.optional[plan.order.front()]) {
        fail(1416, "two tables cannot be outer-joined to each other");
    }
}

}  // namespace

void splitConjuncts(const Expr* e, std::vector<const Expr*>& out) {
    if (!e) return;
    // Iterative on the left spine: long AND chains are left-deep.
    std::vector<const Expr*> stack{e};
    std::vector<const Expr*> reversed;
    while (!stack.empty()) {
        const Expr* cur = stack.back();
        stack.pop_back();
        if (cur->kind == Expr::Kind::Binary && cur->op == "AND") {
            stack.push_back(cur->args[0].get());
            stack.push_back(cur->args[1].get());
        } else {
            reversed.push_back(cur);
        }
    }
    out.insert(out.end(), reversed.rbegin(), reversed.rend());
}

JoinPlan planJoins(const std::vector<const Bound*>& conjuncts, const std::vector<const Bound*>& leftJoinOn, bool ansi) {
    const size_t sourceCount = leftJoinOn.size();
    JoinPlan plan;
    plan.optional.assign(sourceCount, false);
    plan.onConds.resize(sourceCount);
    std::vector<std::set<int>> dependsOn(sourceCount);

    for (size_t k = 0; k < sourceCount; ++k) {
        if (!leftJoinOn[k]) continue;
        ConjunctRefs refs;
        collectRefs(*leftJoinOn[k], refs, false);
        if (!refs.marked.empty()) fail(25156, "old style outer join (+) cannot be used with ANSI joins");
        plan.optional[k] = true;
        plan.onConds[k].push_back(kOwnOn);
        for (int other : refs.plain) {
            if (other != int(k)) dependsOn[k].insert(other);
        }
    }
    for (size_t c = 0; c < conjuncts.size(); ++c) {
        ConjunctRefs refs;
        collectRefs(*conjuncts[c], refs, false);
        if (!refs.marked.empty() && ansi) fail(25156, "old style outer join (+) cannot be used with ANSI joins");
        if (refs.marked.empty()) {
            plan.whereConds.push_back(int(c));
            continue;
        }
        if (refs.marked.size() > 1) fail(1468, "a predicate may reference only one outer-joined table");
        const int optional = *refs.marked.begin();
        plan.optional[optional] = true;
        plan.onConds[optional].push_back(int(c));
        for (int other : refs.plain) {
            if (other != optional) dependsOn[optional].insert(other);
        }
    }
    // A lone table outer-joined only to constants has nothing to join to:
    // its conditions are plain filters, as Oracle runs them.
    if (sourceCount == 1 && plan.optional[0] && dependsOn[0].empty()) {
        plan.optional[0] = false;
        for (int c : plan.onConds[0]) plan.whereConds.push_back(c);
        plan.onConds[0].clear();
        plan.order.push_back(0);
        return plan;
    }
    orderSources(plan, dependsOn);
    return plan;
}

bool hasSubquery(const Expr& e) {
    if (e.query) return true;
    for (const auto& a : e.args)
        if (hasSubquery(*a)) return true;
    return false;
}

void markOptionalColumns(Bound& n, const std::vector<bool>& optional) {
    if (n.kind == Bound::Kind::Column && n.sourceIndex >= 0 && size_t(n.sourceIndex) < optional.size() &&
        optional[n.sourceIndex])
        n.notNull = false;
    for (BoundPtr& a : n.args) markOptionalColumns(*a, optional);
}

bool marksOuterJoin(const Expr& e) {
    if (e.kind == Expr::Kind::Column) return e.outerJoin;
    for (const auto& a : e.args)
        if (marksOuterJoin(*a)) return true;
    return false;
}

}  // namespace norva::db::sqlite::bridge
