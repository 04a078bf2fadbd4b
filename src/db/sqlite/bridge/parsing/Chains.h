#pragma once

#include <vector>

#include "db/sqlite/bridge/parsing/Ast.h"

namespace norva::db::sqlite::bridge {

// A run of one operator (a OR b OR c ..., a || b || c ..., a + b - c ...) as
// the parser reads it. Written left-deep, a long run nests as deep as it is
// long, which no later stage (nor SQLite's parser, nor its expression-depth
// limit) holds; regrouped, it nests as the logarithm of its length. Short
// runs keep the left-deep shape Oracle reads them in.
struct ChainTerm {
    std::string op;  // the operator before this operand; "" for the first
    ExprPtr operand;
};

// The run as one tree. A stretch of AND, of OR, of ||, of * or of + and -
// together (a - b + c - d = (a - b) - (c - d)) is regrouped when longer
// than kLeftDeepRun; division is never regrouped.
// Building stops once the tree is deeper than maxDepth (division, mixed
// operators): the caller refuses such a tree.
ExprPtr chainOf(std::vector<ChainTerm> terms, int maxDepth);

// Runs up to this length are built left-deep, as written.
constexpr size_t kLeftDeepRun = 8;

}  // namespace norva::db::sqlite::bridge
