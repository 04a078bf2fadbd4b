#include "db/sqlite/bridge/CaseRule.h"

#include "db/sqlite/bridge/CompareConversions.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

void absorb(Emitted& out, const Emitted& part) {
    out.groupSafe = out.groupSafe && part.groupSafe;
    out.aggregate = out.aggregate || part.aggregate;
}

}  // namespace

Emitted rewriteCase(CaseArgs args) {
    Emitted r;
    r.sql = "CASE";
    if (args.operand) absorb(r, *args.operand);
    bool first = true;
    auto addResult = [&](const Emitted& result) {
        const OraType& t = result.type;
        if (!first && r.type.isKnown() && t.isKnown() && r.type.family != t.family) {
            fail(932, "inconsistent datatypes: expected " + typeName(r.type) + " got " + typeName(t));
        }
        absorb(r, result);
        r.type = first ? t : unify(r.type, t);
        first = false;
    };
    for (auto& [when, then] : args.branches) {
        if (args.operand) when = comparison("=", *args.operand, std::move(when));
        addResult(then);
        absorb(r, when);
        r.sql += " WHEN " + when.sql + " THEN " + then.sql;
    }
    if (args.otherwise) {
        addResult(*args.otherwise);
        r.sql += " ELSE " + args.otherwise->sql;
    }
    r.sql += " END";
    return r;
}

}  // namespace norva::db::sqlite::bridge
