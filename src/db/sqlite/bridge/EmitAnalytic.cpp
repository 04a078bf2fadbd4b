// LISTAGG, LAG/LEAD/FIRST_VALUE/LAST_VALUE and ROWS/RANGE frames.
#include "db/sqlite/bridge/Builtins.h"
#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

[[noreturn]] void invalidFrame() { fail(30486, "invalid window aggregation group in the window specification"); }

int position(FrameBound::Kind k) { return static_cast<int>(k); }

}  // namespace

// ORA_LISTAGG(value, delimiter, key1, flags1, key2, flags2, ...): the
// aggregate sorts by the keys itself, as SQLite's group_concat cannot.
// flags: 1 descending, 2 NULLs first.
Emitted Emitter::listagg(const Expr& e, std::vector<Emitted> args, const Ctx& ctx) {
    if (e.distinct) fail(30482, "DISTINCT option not allowed for this function");
    Emitted out;
    out.type = OraType::text(kMaxTextSize);
    std::string sql = "ORA_LISTAGG(" + args[0].sql + ", " + (args.size() > 1 ? args[1].sql : "NULL");
    bool nested = false;
    for (const Emitted& a : args) nested = nested || a.aggregate;
    for (const OrderItem& item : e.withinGroup) {
        Emitted key = expr(*item.expr, ctx);
        nested = nested || key.aggregate;
        const bool nullsFirst =
            item.nulls == OrderItem::Nulls::Default ? item.descending : item.nulls == OrderItem::Nulls::First;
        sql += ", " + key.sql + ", " + std::to_string((item.descending ? 1 : 0) | (nullsFirst ? 2 : 0));
    }
    if (nested) fail(935, "group function is nested too deeply");
    out.sql = sql + ")";
    out.aggregate = true;
    out.groupSafe = true;
    return out;
}

Emitted Emitter::navigation(const Expr& e, const Builtin& b, std::vector<Emitted> args, const Ctx& ctx) {
    const bool offsetFunction = b.name == "LAG" || b.name == "LEAD";
    if (offsetFunction && e.window->orderBy.empty()) fail(2000, "missing ORDER keyword");
    if (offsetFunction && e.window->frame) invalidFrame();
    Emitted out;
    out.type = args[0].type;
    if (args.size() > 2 && args[0].type.isKnown()) args[2] = convertTo(std::move(args[2]), args[0].type);
    if (args.size() > 2) out.type = unify(out.type, args[2].type);
    std::string list;
    for (const Emitted& a : args) {
        if (a.aggregate && !ctx.groupKeys) fail(934, "group function is not allowed here");
        out.groupSafe = out.groupSafe && a.groupSafe;
        out.aggregate = out.aggregate || a.aggregate;
        list += (list.empty() ? "" : ", ") + a.sql;
    }
    bool safe = true;
    out.sql = std::string(b.sqlName) + "(" + list + ") OVER (" + window(*e.window, ctx, safe) + ")";
    out.groupSafe = out.groupSafe && safe;
    return out;
}

// ROWS|RANGE BETWEEN start AND end, checked as Oracle checks it: a frame
// needs ORDER BY, cannot end before it starts, and a RANGE offset needs
// exactly one sort key.
std::string Emitter::frame(const WindowSpec& w, const Ctx& ctx) {
    if (w.orderBy.empty()) fail(30485, "missing ORDER BY expression in the window specification");
    const WindowFrame& f = *w.frame;
    using K = FrameBound::Kind;
    if (f.start.kind == K::UnboundedFollowing || f.end.kind == K::UnboundedPreceding ||
        position(f.start.kind) > position(f.end.kind)) {
        invalidFrame();
    }
    if (!f.rows && (f.start.offset || f.end.offset)) {
        // A RANGE offset is a distance along one numeric or date sort key.
        if (w.orderBy.size() != 1) invalidFrame();
        const OraType key = expr(*w.orderBy[0].expr, ctx).type;
        if (key.isKnown() && !key.isNumber() && !key.isDate()) invalidFrame();
    }
    auto bound = [&](const FrameBound& b) -> std::string {
        switch (b.kind) {
            case K::UnboundedPreceding: return "UNBOUNDED PRECEDING";
            case K::UnboundedFollowing: return "UNBOUNDED FOLLOWING";
            case K::CurrentRow: return "CURRENT ROW";
            default: break;
        }
        // SQLite takes a literal here, and a whole one for ROWS.
        const Expr& n = *b.offset;
        const bool whole = n.kind == Expr::Kind::Number && n.text.find_first_not_of("0123456789") == std::string::npos;
        if (n.kind != Expr::Kind::Number || (f.rows && !whole))
            fail(3001, "unimplemented feature: window frame offset other than a literal");
        return (n.text.front() == '.' ? "0" + n.text : n.text) + (b.kind == K::Preceding ? " PRECEDING" : " FOLLOWING");
    };
    return std::string(f.rows ? " ROWS" : " RANGE") + " BETWEEN " + bound(f.start) + " AND " + bound(f.end);
}

}  // namespace norva::db::sqlite::bridge
