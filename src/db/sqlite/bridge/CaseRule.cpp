#include "db/sqlite/bridge/CaseRule.h"

#include "db/sqlite/bridge/CompareConversions.h"
#include "db/sqlite/bridge/Conversions.h"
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
    const bool hasElse = args.otherwise != nullptr;
    if (hasElse) addResult(std::move(args.otherwise));
    const bool operandAggregate = args.operand && args.operand->aggregate;
    BoundPtr r = makeNode(Bound::Kind::Case, std::move(parts));
    r->hasElse = hasElse;
    r->type = type;
    r->aggregate = r->aggregate || operandAggregate;
    return r;
}

}  // namespace norva::db::sqlite::bridge
