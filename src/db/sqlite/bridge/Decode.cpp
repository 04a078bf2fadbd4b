#include "db/sqlite/bridge/Decode.h"

#include "db/sqlite/bridge/CharOps.h"

namespace norva::db::sqlite::bridge {

namespace {

void absorb(Emitted& out, const Emitted& part) {
    out.groupSafe = out.groupSafe && part.groupSafe;
    out.aggregate = out.aggregate || part.aggregate;
}

// IS matches NULL with NULL; CHAR against CHAR is blank-padded.
std::string matchSql(const Emitted& subject, const Emitted& search) {
    if (comparesBlankPadded(subject, search)) return charComparison("IS", subject, search);
    return "(" + subject.sql + " IS " + search.sql + ")";
}

}  // namespace

Emitted rewriteDecode(DecodeArgs args) {
    Emitted out;
    out.groupSafe = args.subject.groupSafe;
    out.aggregate = args.subject.aggregate;

    OraType searchType;
    if (!args.searches.empty()) {
        searchType = args.searches[0].type.isKnown() ? args.searches[0].type : args.subject.type;
        if (searchType.isKnown()) args.subject = convertTo(std::move(args.subject), searchType);
    }
    OraType resultType;
    auto result = [&](Emitted r, bool first) {
        if (first)
            resultType = r.type.family == OraType::Family::Null ? OraType::text() : r.type;
        else if (resultType.isKnown())
            r = convertTo(std::move(r), resultType);
        absorb(out, r);
        out.type = first ? resultType : unify(out.type, r.type);
        return r.sql;
    };

    out.sql = "CASE";
    for (size_t k = 0; k < args.searches.size(); ++k) {
        Emitted search = std::move(args.searches[k]);
        if (k > 0 && searchType.isKnown()) search = convertTo(std::move(search), searchType);
        absorb(out, search);
        const std::string then = result(std::move(args.results[k]), k == 0);
        out.sql += " WHEN " + matchSql(args.subject, search) + " THEN " + then;
    }
    if (args.otherwise) out.sql += " ELSE " + result(std::move(*args.otherwise), false);
    out.sql += " END";
    return out;
}

}  // namespace norva::db::sqlite::bridge
