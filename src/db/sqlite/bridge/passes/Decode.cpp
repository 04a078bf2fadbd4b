#include "db/sqlite/bridge/passes/Decode.h"

#include "db/sqlite/bridge/passes/CaseRule.h"
#include "db/sqlite/bridge/passes/CharOps.h"
#include "db/sqlite/bridge/passes/Conversions.h"

namespace norva::db::sqlite::bridge {

namespace {

// IS matches NULL with NULL; CHAR against CHAR is blank-padded.
BoundPtr match(const Bound& subject, BoundPtr search) {
    if (comparesBlankPadded(subject, *search)) return charComparison("IS", clone(subject), std::move(search));
    return makeCompare("IS", clone(subject), std::move(search));
}

}  // namespace

BoundPtr rewriteDecode(DecodeArgs args) {
    OraType searchType;
    if (!args.searches.empty()) {
        searchType = args.searches[0]->type.isKnown() ? args.searches[0]->type : args.subject->type;
        if (searchType.isKnown()) args.subject = convertTo(std::move(args.subject), searchType);
    }
    OraType resultType, type;
    auto result = [&](BoundPtr r, bool first) {
        if (first)
            resultType = r->type.family == OraType::Family::Null ? OraType::text() : r->type;
        else if (resultType.isKnown())
            r = convertTo(std::move(r), resultType);
        type = first ? resultType : unify(type, r->type);
        return r;
    };

    std::vector<BoundPtr> parts;
    for (size_t k = 0; k < args.searches.size(); ++k) {
        BoundPtr search = std::move(args.searches[k]);
        if (k > 0 && searchType.isKnown()) search = convertTo(std::move(search), searchType);
        parts.push_back(match(*args.subject, std::move(search)));
        parts.push_back(result(std::move(args.results[k]), k == 0));
    }
    BoundPtr otherwise;
    if (args.otherwise) otherwise = spliceElseCase(parts, result(std::move(args.otherwise), false));
    const bool hasElse = otherwise != nullptr;
    if (hasElse) parts.push_back(std::move(otherwise));
    BoundPtr out = makeNode(Bound::Kind::Case, std::move(parts));
    out->hasElse = hasElse;
    out->type = type;
    out->aggregate = out->aggregate || args.subject->aggregate;
    return out;
}

}  // namespace norva::db::sqlite::bridge
