#include <algorithm>
#include <cstdlib>

#include "db/sqlite/bridge/Builtins.h"
#include "db/sqlite/bridge/CharOps.h"
#include "db/sqlite/bridge/Decode.h"
#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/NullFunctions.h"
#include "db/sqlite/bridge/NumberOps.h"

namespace norva::db::sqlite::bridge {

namespace {

using B = Builtin;

std::string joinSql(const std::vector<Emitted>& args) {
    std::string out;
    for (size_t k = 0; k < args.size(); ++k) out += (k ? ", " : "") + args[k].sql;
    return out;
}

[[noreturn]] void wrongArgumentCount(size_t given, int min) {
    if (int(given) < min) fail(938, "not enough arguments for function");
    fail(939, "too many arguments for function");
}

Emitted convertArg(Emitted e, char kind) {
    switch (kind) {
        case 'T': return toText(std::move(e));
        case 'N': return toNumber(std::move(e));
        case 'D': return toDate(std::move(e));
        default: return e;
    }
}

OraType resultType(const Builtin& b, const std::vector<Emitted>& args) {
    switch (b.result) {
        case B::Result::Text: return OraType::text();
        case B::Result::TextOfArg0: return OraType::text(args.empty() ? 0 : args[0].type.size);
        case B::Result::Number: return OraType::number();
        case B::Result::WholeNumber: return OraType::wholeNumber();
        case B::Result::Date: return OraType::date();
        case B::Result::SameAsArg0: {
            OraType t = args.empty() ? OraType::unknown() : args[0].type;
            for (size_t k = 1; k < args.size() && !t.isKnown(); ++k) t = args[k].type;
            return t;
        }
    }
    return OraType::unknown();
}

std::string dotted(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t k = 0; k < parts.size(); ++k) out += (k ? "." : "") + parts[k];
    return out;
}

}  // namespace

Emitted Emitter::call(const Expr& e, const Ctx& ctx) {
    const Builtin* b = nullptr;
    if (e.parts.size() == 1 && !e.partQuoted[0]) b = findBuiltin(e.parts[0]);
    if (b) return builtinCall(e, *b, ctx);
    std::string name = dotted(e.parts);
    if (e.window || e.star || e.distinct) fail(904, "\"" + e.parts.back() + "\": invalid identifier");
    if (!catalog_.findRoutine(name)) {
        std::string quoted;
        for (size_t k = 0; k < e.parts.size(); ++k) quoted += (k ? "." : "") + ("\"" + e.parts[k] + "\"");
        invalidIdentifier(quoted);
    }
    std::vector<Emitted> args;
    for (const auto& a : e.args) args.push_back(expr(*a, ctx));
    return routineCall(name, std::move(args));
}

// Host routines run as the native functions the driver registers for them.
Emitted Emitter::routineCall(const std::string& dottedName, std::vector<Emitted> args) {
    const CatalogRoutine* r = catalog_.findRoutine(dottedName);
    if (!r) invalidIdentifier("\"" + dottedName + "\"");
    if (r->returns == DataType::Unknown) {
        fail(6553, "PLS-221: '" + dottedName + "' is not a procedure or is undefined");
    }
    if (int(args.size()) < r->minArgs || int(args.size()) > r->maxArgs) {
        fail(6553, "PLS-306: wrong number or types of arguments in call to '" + dottedName + "'");
    }
    Emitted out;
    out.sql = r->sqliteName + "(" + joinSql(args) + ")";
    out.type = fromRoutineResult(r->returns);
    for (const Emitted& a : args) {
        out.groupSafe = out.groupSafe && a.groupSafe;
        out.aggregate = out.aggregate || a.aggregate;
    }
    return out;
}

Emitted Emitter::builtinCall(const Expr& e, const Builtin& b, const Ctx& ctx) {
    if (e.star && b.name != "COUNT") missingExpression();
    if (e.distinct && b.emit != B::Emit::Aggregate) fail(30482, "DISTINCT option not allowed for this function");
    const bool analytic = b.emit == B::Emit::Ranking || b.emit == B::Emit::Navigation;
    if (e.window && b.emit == B::Emit::ListAgg) fail(3001, "unimplemented feature: LISTAGG ... OVER");
    if (e.window && ((b.emit != B::Emit::Aggregate && !analytic) || !ctx.windowAllowed)) {
        fail(30483, "window  functions are not allowed here");
    }
    if (!e.window && analytic) fail(30484, "missing window specification for this function");
    if (e.hasWithinGroup && b.emit != B::Emit::ListAgg)
        fail(3001, "unimplemented feature: WITHIN GROUP for " + std::string(b.name));
    if (!e.hasWithinGroup && b.emit == B::Emit::ListAgg) fail(2000, "missing WITHIN keyword");
    size_t given = e.star ? 1 : e.args.size();
    if (int(given) < b.minArgs || (b.maxArgs >= 0 && int(given) > b.maxArgs)) {
        wrongArgumentCount(given, b.minArgs);
    }
    if (b.emit == B::Emit::Decode) return decode(e, ctx);

    std::vector<Emitted> args;
    for (size_t k = 0; k < e.args.size(); ++k) {
        Emitted a = expr(*e.args[k], ctx);
        char kind = b.argKinds[std::min(k, b.argKinds.size() - 1)];
        args.push_back(convertArg(std::move(a), kind));
    }
    Emitted out;
    out.type = resultType(b, args);
    for (const Emitted& a : args) {
        out.groupSafe = out.groupSafe && a.groupSafe;
        out.aggregate = out.aggregate || a.aggregate;
    }
    switch (b.emit) {
        case B::Emit::Plain:
            if (b.name == "COALESCE") return rewriteCoalesce(out, args, e.args, ctx.condition);
            out.sql = std::string(b.sqlName) + "(" + joinSql(args) + ")";
            if (b.name == "SUBSTR" && args.size() == 3 && e.args[2]->kind == Expr::Kind::Number) {
                int len = std::atoi(e.args[2]->text.c_str());
                if (len > 0 && (out.type.size == 0 || len < out.type.size)) out.type.size = len;
            }
            break;
        case B::Emit::ToChar: {
            const OraType& t = args[0].type;
            std::string fn = t.isNumber() ? "ORA_TO_CHAR_NUM" : t.isDate() ? "ORA_TO_CHAR_DATE" : "ORA_TO_CHAR_TEXT";
            if (fn == "ORA_TO_CHAR_TEXT" && args.size() > 1) fn = "ORA_TO_CHAR_NUM";
            if (args.size() == 3) {
                // The third argument sets NLS parameters for this call only.
                if (fn == "ORA_TO_CHAR_TEXT") fail(939, "too many arguments for function");
                fn += "_NLS";
                args[2] = toText(std::move(args[2]));
            }
            if (fn == "ORA_TO_CHAR_TEXT") {
                out.type = OraType::text(t.size);
            } else {
                int fmtSize = args.size() > 1 && args[1].type.size ? args[1].type.size + 2 : 0;
                out.type = OraType::text(fmtSize ? fmtSize : (t.isDate() ? 75 : 40));
            }
            out.sql = fn + "(" + joinSql(args) + ")";
            break;
        }
        case B::Emit::TruncRound: {
            bool date = args[0].type.isDate();
            if (!date) args[0] = toNumber(std::move(args[0]));
            if (args.size() > 1) args[1] = date ? toText(std::move(args[1])) : toNumber(std::move(args[1]));
            std::string fn = std::string("ORA_") + std::string(b.sqlName) + (date ? "_DATE" : "_NUM");
            out.sql = fn + "(" + joinSql(args) + ")";
            out.type = date ? OraType::date() : (args.size() == 1 ? OraType::wholeNumber() : OraType::number());
            break;
        }
        case B::Emit::Nvl: return rewriteNvl(out, std::move(args), e.args, ctx.condition);
        case B::Emit::Nvl2: return rewriteNvl2(out, std::move(args));
        case B::Emit::Aggregate:
        case B::Emit::Ranking: {
            std::string inner = e.star ? "*" : (e.distinct ? "DISTINCT " : "") + joinSql(args);
            out.sql = aggregateFunction(b.name, b.sqlName, args) + "(" + inner + ")";
            if (b.name == "SUM" && !args.empty() && args[0].type.integral) out.type = wholeSumType(args[0].type);
            if (e.window) {
                bool safe = true;
                out.sql += " OVER (" + window(*e.window, ctx, safe) + ")";
                out.groupSafe = out.groupSafe && safe;
            } else {
                if (out.aggregate) fail(935, "group function is nested too deeply");
                out.aggregate = true;
                out.groupSafe = true;
            }
            break;
        }
        case B::Emit::ListAgg: return listagg(e, std::move(args), ctx);
        case B::Emit::Navigation: return navigation(e, b, std::move(args), ctx);
        case B::Emit::Decode: break;
    }
    return out;
}

std::string Emitter::window(const WindowSpec& w, const Ctx& ctx, bool& safe) {
    std::string out;
    for (size_t k = 0; k < w.partitionBy.size(); ++k) {
        Emitted p = expr(*w.partitionBy[k], ctx);
        safe = safe && p.groupSafe;
        out += (k ? ", " : "PARTITION BY ") + p.sql;
    }
    for (size_t k = 0; k < w.orderBy.size(); ++k) {
        Emitted o = expr(*w.orderBy[k].expr, ctx);
        safe = safe && o.groupSafe;
        // A RANGE offset needs the value itself; otherwise long numbers sort
        // by their key, as in the query's own ORDER BY.
        const bool range = w.frame && !w.frame->rows;
        const std::string term = range ? o.sql : numberSortTerm(o.sql, o.type, nullptr, {});
        out += (k ? ", " : (out.empty() ? "ORDER BY " : " ORDER BY ")) + orderTerm(w.orderBy[k], term);
    }
    if (w.frame) out += frame(w, ctx);
    return out;
}

// The arguments are typed in the order written (binds are numbered so),
// then the DECODE rule converts and writes them.
Emitted Emitter::decode(const Expr& e, const Ctx& ctx) {
    DecodeArgs args;
    args.subject = expr(*e.args[0], ctx);
    const size_t n = e.args.size();
    for (size_t k = 1; k + 1 < n; k += 2) {
        args.searches.push_back(expr(*e.args[k], ctx));
        args.results.push_back(expr(*e.args[k + 1], ctx));
    }
    if ((n - 1) % 2 == 1) args.otherwise = expr(*e.args[n - 1], ctx);
    return rewriteDecode(std::move(args));
}

}  // namespace norva::db::sqlite::bridge
