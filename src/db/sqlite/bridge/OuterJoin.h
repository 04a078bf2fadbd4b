#pragma once

#include <string>
#include <vector>

#include "db/sqlite/bridge/Ast.h"

namespace norva::db::sqlite::bridge {

// How the (+) marks of one WHERE clause turn into joins: which sources are
// optional, which conditions go into each optional source's ON, and the
// order of the sources so every ON names only sources already joined.
struct JoinPlan {
    std::vector<int> order;                         // source indexes, inner ones first
    std::vector<bool> optional;                     // by source index
    std::vector<std::vector<const Expr*>> onConds;  // by source index
    std::vector<const Expr*> whereConds;
};

// sourceOf(column) gives the local source index a column node refers to,
// or -1 when it is not a local column. leftJoinOn holds, by source index,
// the ON condition of a source written with LEFT JOIN (null otherwise);
// innerJoinOn the ON conditions of INNER JOINs, which filter like WHERE.
template <typename SourceOf>
JoinPlan planJoins(const Expr* where, const std::vector<const Expr*>& leftJoinOn,
                   const std::vector<const Expr*>& innerJoinOn, SourceOf sourceOf);

void splitConjuncts(const Expr* e, std::vector<const Expr*>& out);

}  // namespace norva::db::sqlite::bridge

#include "db/sqlite/bridge/OuterJoinImpl.h"
