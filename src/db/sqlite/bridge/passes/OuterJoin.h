#pragma once

#include <vector>

#include "db/sqlite/bridge/parsing/Ast.h"
#include "db/sqlite/bridge/binding/Bound.h"

namespace norva::db::sqlite::bridge {

// How the (+) marks of one block's bound conditions turn into joins: which
// sources are optional, which conditions go into each optional source's ON,
// and the order of the sources so every ON names only sources already
// joined. A column node names its local source by `sourceIndex`. Conditions
// are named by their index in `conjuncts`; kOwnOn is a LEFT JOIN's own ON.
constexpr int kOwnOn = -1;
struct JoinPlan {
    std::vector<int> order;                 // source indexes, inner ones first
    std::vector<bool> optional;             // by source index
    std::vector<std::vector<int>> onConds;  // by source index
    std::vector<int> whereConds;
};

// `conjuncts` are the WHERE clause's conjuncts and those of INNER JOIN ... ON
// (which filter like WHERE); `leftJoinOn` holds, by source index, the ON
// condition of a source written with LEFT JOIN (null otherwise). `ansi`
// says the block uses JOIN syntax, where (+) is refused.
JoinPlan planJoins(const std::vector<const Bound*>& conjuncts, const std::vector<const Bound*>& leftJoinOn, bool ansi);

// Whether the condition marks a column with (+) (its subqueries aside).
bool marksOuterJoin(const Expr& e);
// Whether the condition holds a subquery.
bool hasSubquery(const Expr& e);

// A column of an optional source is NULL for unmatched rows whatever its
// declaration says: clears the column nodes' notNull fact (the facts above
// them are derived later, by the rewrite).
void markOptionalColumns(Bound& n, const std::vector<bool>& optional);

// The conjuncts of a condition, in the order written.
void splitConjuncts(const Expr* e, std::vector<const Expr*>& out);

}  // namespace norva::db::sqlite::bridge
