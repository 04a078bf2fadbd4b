#include "db/sqlite/bridge/parsing/Chains.h"

#include <algorithm>

namespace norva::db::sqlite::bridge {
namespace {

ExprPtr binary(const std::string& op, ExprPtr left, ExprPtr right) {
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    e->op = op;
    e->depth = std::max(left->depth, right->depth) + 1;
    e->args.push_back(std::move(left));
    e->args.push_back(std::move(right));
    return e;
}

// The operator a term is applied with once the group it stands in starts
// with a subtracted term taken as added: inside "- (c - d)" the d is added.
std::string effective(const std::string& op, bool flipped) {
    if (!flipped) return op;
    if (op == "+") return "-";
    if (op == "-") return "+";
    return op;
}

// terms[from, to) with terms[from] taken as the group's first operand.
// Stops once past maxDepth: the caller refuses the tree, and a tree of a
// hundred thousand levels would take as deep a recursion to free.
ExprPtr leftDeep(std::vector<ChainTerm>& terms, size_t from, size_t to, bool flipped, int maxDepth) {
    ExprPtr e = std::move(terms[from].operand);
    for (size_t k = from + 1; k < to && e->depth <= maxDepth; ++k)
        e = binary(effective(terms[k].op, flipped), std::move(e), std::move(terms[k].operand));
    return e;
}

ExprPtr build(std::vector<ChainTerm>& terms, size_t from, size_t to, bool flipped, int maxDepth) {
    if (to - from <= kLeftDeepRun) return leftDeep(terms, from, to, flipped, maxDepth);
    const size_t middle = from + (to - from) / 2;
    const std::string op = effective(terms[middle].op, flipped);
    ExprPtr left = build(terms, from, middle, flipped, maxDepth);
    ExprPtr right = build(terms, middle, to, flipped != (op == "-"), maxDepth);
    return binary(op, std::move(left), std::move(right));
}

// Operators that may be regrouped together: + with -, the others alone
// (division is not associative).
std::string family(const std::string& op) {
    if (op == "+" || op == "-") return "+";
    if (op == "AND" || op == "OR" || op == "||" || op == "*") return op;
    return "";
}

}  // namespace

// Operators of one precedence apply left to right, so every prefix of a run
// is an operand of what follows: each stretch of one family is regrouped
// over the value of the stretches before it.
ExprPtr chainOf(std::vector<ChainTerm> terms, int maxDepth) {
    ExprPtr value = std::move(terms[0].operand);
    for (size_t from = 1; from < terms.size() && value->depth <= maxDepth;) {
        const std::string kind = family(terms[from].op);
        size_t to = from + 1;
        while (to < terms.size() && !kind.empty() && family(terms[to].op) == kind) ++to;
        std::vector<ChainTerm> stretch;
        stretch.push_back({"", std::move(value)});
        for (size_t k = from; k < to; ++k) stretch.push_back(std::move(terms[k]));
        value = build(stretch, 0, stretch.size(), false, maxDepth);
        from = to;
    }
    return value;
}

}  // namespace norva::db::sqlite::bridge
