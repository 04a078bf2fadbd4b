#include "db/sqlite/bridge/passes/NullFunctions.h"

#include "db/sqlite/bridge/passes/Conversions.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

bool anyNotNull(const std::vector<BoundPtr>& args) {
    for (const BoundPtr& a : args)
        if (a->notNull) return true;
    return false;
}

void requireOneFamily(const std::vector<BoundPtr>& args) {
    const Bound* first = nullptr;
    for (const BoundPtr& a : args) {
        if (!a->type.isKnown()) continue;
        if (!first)
            first = a.get();
        else if (a->type.family != first->type.family)
            fail(932, "inconsistent datatypes: expected " + typeName(first->type) + " got " + typeName(a->type));
    }
}

OraType firstKnown(const std::vector<BoundPtr>& args) {
    OraType t = args[0]->type;
    for (size_t k = 1; k < args.size() && !t.isKnown(); ++k) t = args[k]->type;
    return t;
}

// COALESCE(a, COALESCE(b, c)) written as COALESCE(a, b, c): a chain of NVLs
// nests one call per NVL, deeper than SQLite's parser holds past thirty.
// SQLite takes at most 127 arguments to a function.
BoundPtr flatCoalesce(std::vector<BoundPtr> args, const OraType& type) {
    constexpr size_t kMaxArguments = 100;
    while (args.back()->kind == Bound::Kind::Call && args.back()->name == "COALESCE" && !args.back()->window &&
           args.size() + args.back()->args.size() - 1 <= kMaxArguments) {
        BoundPtr last = std::move(args.back());
        args.pop_back();
        for (BoundPtr& a : last->args) args.push_back(std::move(a));
    }
    const bool notNull = anyNotNull(args);
    BoundPtr call = makeCall("COALESCE", std::move(args), type);
    call->notNull = notNull;
    return call;
}

}  // namespace

BoundPtr rewriteNvl(std::vector<BoundPtr> args, Place place) {
    const OraType::Family given = args[1]->type.family;
    if (args[0]->type.isKnown()) args[1] = convertTo(std::move(args[1]), args[0]->type);
    const bool converted = args[1]->type.family != given;
    if (!converted && foldsToFirstArgument(args, place)) return firstArgumentOf(std::move(args));
    const OraType type = unify(args[0]->type, args[1]->type);
    if (!converted) return flatCoalesce(std::move(args), type);
    const bool notNull = anyNotNull(args);
    BoundPtr call = makeCall("ORA_NVL", std::move(args), type);
    call->notNull = notNull;
    return call;
}

BoundPtr rewriteNvl2(std::vector<BoundPtr> args) {
    if (args[1]->type.isKnown()) args[2] = convertTo(std::move(args[2]), args[1]->type);
    const OraType type = unify(args[1]->type, args[2]->type);
    std::vector<BoundPtr> test;
    test.push_back(std::move(args[0]));
    BoundPtr isSet = makeNode(Bound::Kind::IsNull, std::move(test));
    isSet->negated = true;
    std::vector<BoundPtr> parts;
    parts.push_back(std::move(isSet));
    parts.push_back(std::move(args[1]));
    parts.push_back(std::move(args[2]));
    BoundPtr r = makeNode(Bound::Kind::Case, std::move(parts));
    r->hasElse = true;
    r->type = type;
    return r;
}

BoundPtr rewriteCoalesce(std::vector<BoundPtr> args, Place place) {
    requireOneFamily(args);
    if (foldsToFirstArgument(args, place)) return firstArgumentOf(std::move(args));
    const OraType type = firstKnown(args);
    return flatCoalesce(std::move(args), type);
}

}  // namespace norva::db::sqlite::bridge
