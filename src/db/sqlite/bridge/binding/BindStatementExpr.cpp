// One expression of an INSERT, UPDATE or DELETE through the bridge's stages:
// the binder's tree, the rewrite passes, then the printer.
#include "db/sqlite/bridge/passes/Conversions.h"
#include "db/sqlite/bridge/printing/Printer.h"
#include "db/sqlite/bridge/passes/Rewrite.h"
#include "db/sqlite/bridge/binding/StatementBinder.h"

namespace norva::db::sqlite::bridge {

BoundPtr StatementBinder::bound(const Expr& e, const Ctx& ctx) {
    BindContext where;
    where.scope = ctx.scope;
    where.outerJoinAllowed = ctx.outerJoinAllowed;
    where.windowAllowed = ctx.windowAllowed;
    where.grouped = ctx.grouped;
    return rewrite(binder_.bind(e, where), ctx.place);
}

Emitted StatementBinder::written(const Bound& n) {
    Emitted out;
    out.type = n.type;
    out.aggregate = n.aggregate;
    out.notNull = n.notNull;
    out.sql = print(n);
    return out;
}

Emitted StatementBinder::expr(const Expr& e, const Ctx& ctx) { return written(*bound(e, ctx)); }

Emitted StatementBinder::storedExpr(const Expr& e, const Ctx& ctx, const OraType& column) {
    return written(*storedAs(bound(e, ctx), column));
}

BoundQuery StatementBinder::bindSubquery(const Query& q, const Scope* outer) { return query(q, outer); }

std::string StatementBinder::newAlias() { return "t" + std::to_string(++aliasCounter_); }

// Every query being bound whose outside holds `where` reads a column of it.
void StatementBinder::readsOuterName(const Scope* where) {
    for (Enclosed& e : enclosed_)
        for (const Scope* s = e.outer; s && !e.correlated; s = s->outer) e.correlated = (s == where);
}

}  // namespace norva::db::sqlite::bridge
