/*
 * Plans the joins of one query block directly from Expr trees, asking the caller's sourceOf for
 * the source index of a column. It splits WHERE and the inner ON conditions into conjuncts, sends
 * each to an optional source's ON or to the WHERE list, and then orders the sources so that one is
 * placed only after those its conditions name. LEFT JOIN conditions are handled first, because
 * their presence decides whether (+) may appear in the conjuncts.
 */
#pragma once

#include <set>

#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace detail {

// `marked` decides which source becomes optional, `plain` which sources have to be joined before
// it.
struct ConjunctRefs {
    std::set<int> marked;  // sources written with (+)
    std::set<int> plain;   // other local sources
};

// Walks one condition (not into subqueries, whose (+) belong to them).
template <typename SourceOf>
void collectRefs(const Expr& e, SourceOf& sourceOf, ConjunctRefs& refs, bool underOrOrIn) {
    if (e.kind == Expr::Kind::Column) {
        // Asked for marked and plain columns alike. A negative result leaves both sets as they
        // are, so such a column puts no demand on the join order.
        int src = sourceOf(e);
        if (e.outerJoin) {
            if (underOrOrIn) fail(1719, "outer join operator (+) not allowed in operand of OR or IN");
            if (src >= 0) refs.marked.insert(src);
        } else if (src >= 0) {
            refs.plain.insert(src);
        }
        return;
    }
    // The flag also covers the left operand of IN and of a quantified comparison, since that is
    // one of the node's args.
    bool nested = underOrOrIn || (e.kind == Expr::Kind::Binary && e.op == "OR") || e.kind == Expr::Kind::InList ||
                  e.kind == Expr::Kind::InQuery || e.kind == Expr::Kind::Quantified;
    for (const auto& a : e.args) collectRefs(*a, sourceOf, refs, nested);
}

}  // namespace detail

inline void splitConjuncts(const Expr* e, std::vector<const Expr*>& out) {
    if (!e) return;
    // Iterative on the left spine: long AND chains are left-deep.
    std::vector<const Expr*> stack{e};
    // Filled right to left, because the right operand is pushed last; the final reverse copy
    // appends in written order after what `out` already holds.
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

template <typename SourceOf>
JoinPlan planJoins(const Expr* where, const std::vector<const Expr*>& leftJoinOn,
                   const std::vector<const Expr*>& innerJoinOn, SourceOf sourceOf) {
    // `leftJoinOn` has one slot for each source, null where no LEFT JOIN was written, so the
    // indexes sourceOf returns have to be below its size.
    size_t sourceCount = leftJoinOn.size();
    JoinPlan plan;
    plan.optional.assign(sourceCount, false);
    plan.onConds.resize(sourceCount);
    std::vector<std::set<int>> dependsOn(sourceCount);

    bool ansi = !innerJoinOn.empty();
    for (size_t k = 0; k < sourceCount; ++k) {
        if (!leftJoinOn[k]) continue;
        // Has to be settled before the conjunct loop, which refuses (+) by this flag.
        ansi = true;
        detail::ConjunctRefs refs;
        detail::collectRefs(*leftJoinOn[k], sourceOf, refs, false);
        if (!refs.marked.empty()) fail(25156, "old style outer join (+) cannot be used with ANSI joins");
        plan.optional[k] = true;
        // Goes in whole, not split at its ANDs as the conjuncts below are.
        plan.onConds[k].push_back(leftJoinOn[k]);
        for (int other : refs.plain) {
            if (other != int(k)) dependsOn[k].insert(other);
        }
    }
    std::vector<const Expr*> conjuncts;
    splitConjuncts(where, conjuncts);
    // Inner ON conditions only filter, so they are treated like the WHERE conjuncts and follow
    // them in the list.
    for (const Expr* on : innerJoinOn) splitConjuncts(on, conjuncts);
    for (const Expr* c : conjuncts) {
        detail::ConjunctRefs refs;
        detail::collectRefs(*c, sourceOf, refs, false);
        if (!refs.marked.empty() && ansi) fail(25156, "old style outer join (+) cannot be used with ANSI joins");
        if (refs.marked.empty()) {
            plan.whereConds.push_back(c);
            continue;
        }
        if (refs.marked.size() > 1) fail(1468, "a predicate may reference only one outer-joined table");
        int optional = *refs.marked.begin();
        plan.optional[optional] = true;
        plan.onConds[optional].push_back(c);
        for (int other : refs.plain) {
            if (other != optional) dependsOn[optional].insert(other);
        }
    }

    std::vector<bool> placed(sourceCount, false);
    for (size_t k = 0; k < sourceCount; ++k) {
        if (!plan.optional[k]) {
            plan.order.push_back(int(k));
            placed[k] = true;
        }
    }
    // A lone table outer-joined only to constants has nothing to join to:
    // its conditions are plain filters, as Oracle runs them.
    if (plan.order.empty() && sourceCount == 1 && dependsOn[0].empty()) {
        // Has to come before the ordering loop, which would place the table as ready and then fail
        // because the first source is optional.
        plan.optional[0] = false;
        for (const Expr* c : plan.onConds[0]) plan.whereConds.push_back(c);
        plan.onConds[0].clear();
        plan.order.push_back(0);
        return plan;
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
    return plan;
}

}  // namespace norva::db::sqlite::bridge
