#include "db/sqlite/bridge/NullFunctions.h"

#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/FoldNvl.h"

namespace norva::db::sqlite::bridge {

namespace {

bool anyNotNull(const std::vector<Emitted>& args) {
    for (const Emitted& a : args)
        if (a.notNull) return true;
    return false;
}

std::string joinSql(const std::vector<Emitted>& args) {
    std::string out;
    for (size_t k = 0; k < args.size(); ++k) out += (k ? ", " : "") + args[k].sql;
    return out;
}

void requireOneFamily(const std::vector<Emitted>& args) {
    const Emitted* first = nullptr;
    for (const Emitted& a : args) {
        if (!a.type.isKnown()) continue;
        if (!first)
            first = &a;
        else if (a.type.family != first->type.family)
            fail(932, "inconsistent datatypes: expected " + typeName(first->type) + " got " + typeName(a.type));
    }
}

}  // namespace

Emitted rewriteNvl(Emitted call, std::vector<Emitted> args, const std::vector<ExprPtr>& written, bool condition) {
    const std::string given = args[1].sql;
    if (args[0].type.isKnown()) args[1] = convertTo(std::move(args[1]), args[0].type);
    const bool converted = args[1].sql != given;
    call.notNull = anyNotNull(args);
    if (condition && !converted && foldsToFirstArgument(written, args)) return firstArgumentOf(call, args);
    call.sql = (converted ? "ORA_NVL(" : "COALESCE(") + joinSql(args) + ")";
    call.type = unify(args[0].type, args[1].type);
    return call;
}

Emitted rewriteNvl2(Emitted call, std::vector<Emitted> args) {
    if (args[1].type.isKnown()) args[2] = convertTo(std::move(args[2]), args[1].type);
    call.sql = "CASE WHEN " + args[0].sql + " IS NOT NULL THEN " + args[1].sql + " ELSE " + args[2].sql + " END";
    call.type = unify(args[1].type, args[2].type);
    return call;
}

Emitted rewriteCoalesce(Emitted call, const std::vector<Emitted>& args, const std::vector<ExprPtr>& written,
                        bool condition) {
    requireOneFamily(args);
    call.notNull = anyNotNull(args);
    if (condition && foldsToFirstArgument(written, args)) return firstArgumentOf(call, args);
    call.sql = "COALESCE(" + joinSql(args) + ")";
    return call;
}

}  // namespace norva::db::sqlite::bridge
