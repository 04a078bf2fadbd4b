#include "db/sqlite/bridge/passes/CaseRule.h"

#include "db/sqlite/bridge/passes/CompareConversions.h"
#include "db/sqlite/bridge/passes/Conversions.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

BoundPtr rewriteCase(CaseArgs args) {
    std::vector<BoundPtr> parts;
    OraType type;
    bool first = true;
    auto addResult = [&](BoundPtr result) {
        const OraType& t = result->type;
        if (!first && type.isKnown() && t.isKnown() && type.family != t.family) {
            fail(932, "inconsistent datatypes: expected " + typeName(type) + " got " + typeName(t));
        }
        type = first ? t : unify(type, t);
        first = false;
        parts.push_back(std::move(result));
    };
    for (auto& [when, then] : args.branches) {
        if (args.operand) when = comparison("=", clone(*args.operand), std::move(when));
        parts.push_back(std::move(when));
        addResult(std::move(then));
    }
    // Each result of a CASE in the ELSE is checked as this CASE's own.
    BoundPtr otherwise = std::move(args.otherwise);
    while (otherwise && otherwise->kind == Bound::Kind::Case) {
        BoundPtr inner = std::move(otherwise);
        const size_t pairsEnd = inner->args.size() - (inner->hasElse ? 1 : 0);
        for (size_t k = 0; k + 1 < pairsEnd; k += 2) {
            parts.push_back(std::move(inner->args[k]));
            addResult(std::move(inner->args[k + 1]));
        }
        if (inner->hasElse) otherwise = std::move(inner->args.back());
    }
    const bool hasElse = otherwise != nullptr;
    if (hasElse) addResult(std::move(otherwise));
    const bool operandAggregate = args.operand && args.operand->aggregate;
    BoundPtr r = makeNode(Bound::Kind::Case, std::move(parts));
    r->hasElse = hasElse;
    r->type = type;
    r->aggregate = r->aggregate || operandAggregate;
    return r;
}

BoundPtr spliceElseCase(std::vector<BoundPtr>& parts, BoundPtr otherwise) {
    while (otherwise && otherwise->kind == Bound::Kind::Case) {
        BoundPtr inner = std::move(otherwise);
        const size_t pairsEnd = inner->args.size() - (inner->hasElse ? 1 : 0);
        for (size_t k = 0; k < pairsEnd; ++k) parts.push_back(std::move(inner->args[k]));
        if (inner->hasElse) otherwise = std::move(inner->args.back());
    }
    return otherwise;
}

}  // namespace norva::db::sqlite::bridge
