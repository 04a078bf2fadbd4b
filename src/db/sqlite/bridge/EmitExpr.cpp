#include <algorithm>

#include "db/sqlite/bridge/Arithmetic.h"
#include "db/sqlite/bridge/CaseRule.h"
#include "db/sqlite/bridge/CharOps.h"
#include "db/sqlite/bridge/CompareConversions.h"
#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/NumberOps.h"

namespace norva::db::sqlite::bridge {

namespace {

using Kind = Expr::Kind;

Emitted constant(std::string sql, OraType type) {
    Emitted e;
    e.sql = std::move(sql);
    e.type = type;
    e.constant = true;
    return e;
}

int utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80) ++n;
    }
    return n;
}

std::string quotedPath(const std::vector<std::string>& parts) {
    std::string out;
    for (size_t k = 0; k < parts.size(); ++k) {
        if (k) out += '.';
        out += "\"" + parts[k] + "\"";
    }
    return out;
}

bool isComparison(const std::string& op) {
    return op == "=" || op == "<>" || op == "<" || op == "<=" || op == ">" || op == ">=";
}

}  // namespace

std::string Emitter::bind(const std::string& name) { return "?" + std::to_string(binds_.slot(name)); }

Emitted Emitter::expr(const Expr& e, const Ctx& ctx) {
    Emitted out = exprInner(e, ctx);
    if (ctx.groupKeys && ctx.groupKeys->count(out.sql)) out.groupSafe = true;
    return out;
}

Emitted Emitter::exprInner(const Expr& e, const Ctx& ctx) {
    switch (e.kind) {
        case Kind::Column: return column(e, ctx);
        case Kind::Number: {
            Emitted n = numberLiteral(e.text);
            n.notNull = true;
            return n;
        }
        case Kind::String: {
            // A text literal is a CHAR in Oracle ('' never gets here: it is NULL).
            OraType type = OraType::text(utf8Length(e.text));
            type.fixed = true;
            Emitted s = constant(quoteLiteral(e.text), type);
            s.notNull = true;
            return s;
        }
        case Kind::Null: return constant("NULL", OraType::null());
        case Kind::DateLiteral:
            return constant("ORA_TO_DATE(" + quoteLiteral(e.text) + ", 'YYYY-MM-DD')", OraType::date());
        case Kind::Cast: return castExpr(e, ctx);
        case Kind::Extract: return extractExpr(e, ctx);
        case Kind::TrimFrom: return trimFrom(e, ctx);
        case Kind::Quantified: return quantified(e, ctx);
        case Kind::Bind: return constant(bind(e.text), binds_.typeOf(e.text));
        case Kind::Unary: {
            Emitted a = expr(*e.args[0], ctx);
            if (e.op == "NOT") {
                a.sql = "NOT (" + a.sql + ")";
                return a;
            }
            a = toNumber(std::move(a));
            if (e.op == "-") a = numberNegation(std::move(a));
            return a;
        }
        case Kind::Binary: return binary(e, ctx);
        case Kind::Call: return call(e, ctx);
        case Kind::Case: return caseExpr(e, ctx);
        case Kind::InList:
        case Kind::InQuery: return inExpr(e, ctx);
        case Kind::Exists: {
            Emitted sub = subquery(*e.query, ctx, 0);
            sub.sql = "EXISTS " + sub.sql;
            return sub;
        }
        case Kind::Subquery: return subquery(*e.query, ctx, 1);
        case Kind::Like: {
            Emitted a = toText(expr(*e.args[0], ctx));
            Emitted p = toText(expr(*e.args[1], ctx));
            Emitted r;
            r.sql = a.sql + (e.negated ? " NOT LIKE " : " LIKE ") + p.sql;
            r.groupSafe = a.groupSafe && p.groupSafe;
            r.aggregate = a.aggregate || p.aggregate;
            if (e.args.size() > 2) {
                Emitted esc = toText(expr(*e.args[2], ctx));
                r.sql += " ESCAPE " + esc.sql;
                r.groupSafe = r.groupSafe && esc.groupSafe;
            }
            r.sql = "(" + r.sql + ")";
            return r;
        }
        case Kind::IsNull: {
            Emitted a = expr(*e.args[0], ctx);
            a.sql = "(" + a.sql + (e.negated ? " IS NOT NULL)" : " IS NULL)");
            a.constant = false;
            return a;
        }
        case Kind::Between: {
            Emitted a = expr(*e.args[0], ctx);
            Emitted lo = expr(*e.args[1], ctx);
            Emitted hi = expr(*e.args[2], ctx);
            const OraType target = betweenTarget(a, lo, hi);
            if (target.isNumber() || target.isDate()) {
                a = convertTo(std::move(a), target);
                lo = convertTo(std::move(lo), target);
                hi = convertTo(std::move(hi), target);
            }
            Emitted r;
            r.sql = target.isNumber()
                        ? numberBetween(a, lo, hi, e.negated)
                        : "(" + a.sql + (e.negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")";
            r.groupSafe = a.groupSafe && lo.groupSafe && hi.groupSafe;
            r.aggregate = a.aggregate || lo.aggregate || hi.aggregate;
            return r;
        }
    }
    missingExpression();
}

std::string columnSql(const Source& src, const std::string& column) {
    if (src.viaRow.empty()) return src.sqlAlias + "." + quoteIdentifier(column);
    return src.viaRow + "." + quoteIdentifier(src.sqlAlias + "." + column);
}

// ROWNUM of the innermost block, LEVEL of a CONNECT BY row generator.
Emitted Emitter::pseudoColumn(const Expr& e, const Ctx& ctx) {
    if (e.outerJoin) fail(30563, "outer join operator (+) is not allowed here");
    Emitted out;
    out.type = OraType::wholeNumber();
    out.groupSafe = false;
    if (e.parts[0] == "ROWNUM") {
        if (!ctx.scope || ctx.scope->rownumSql.empty()) fail(3001, "unimplemented feature: ROWNUM here");
        out.sql = ctx.scope->rownumSql;
        return out;
    }
    out.sql = columnSql(bindLevel(ctx.scope), "LEVEL");
    return out;
}

Emitted Emitter::column(const Expr& e, const Ctx& ctx) {
    if (e.parts.size() == 1 && !e.partQuoted[0]) {
        if (e.parts[0] == "SYSDATE") return constant("ORA_SYSDATE()", OraType::date());
        if (e.parts[0] == "USER") return constant("ORA_USER()", OraType::text(30));
        if (e.parts[0] == "ROWNUM" || e.parts[0] == "LEVEL") return pseudoColumn(e, ctx);
    }
    if (e.outerJoin && !ctx.outerJoinAllowed) fail(30563, "outer join operator (+) is not allowed here");
    const BoundName r = bindName(e, ctx.scope);
    if (r.source) {
        Emitted out;
        out.sql = columnSql(*r.source, r.column->name);
        out.type = r.type();
        out.groupSafe = !r.local;
        out.notNull = r.notNull();
        return out;
    }
    if (e.parts.size() <= 2 && e.parts.back() == "ROWID" && !e.partQuoted.back()) {
        return rowid(e, ctx);
    }
    if (!r.qualifierWithoutColumn && !e.outerJoin) {
        std::string dotted;
        for (size_t k = 0; k < e.parts.size(); ++k) dotted += (k ? "." : "") + e.parts[k];
        if (catalog_.findRoutine(dotted)) return routineCall(dotted, {});
    }
    invalidIdentifier(quotedPath(e.parts));
}

// ROWID of a table row: SQLite's rowid, as text the way clients read it.
Emitted Emitter::rowid(const Expr& e, const Ctx& ctx) {
    const BoundRowid r = bindRowid(e, ctx.scope);
    Emitted out;
    out.sql =
        r.source->viaRow.empty() ? "CAST(" + r.source->sqlAlias + ".rowid AS TEXT)" : columnSql(*r.source, "ROWID");
    out.type = OraType::text(18);
    out.groupSafe = !r.local;
    return out;
}

Emitted Emitter::binary(const Expr& e, const Ctx& ctx) {
    if (e.op == "AND" || e.op == "OR") {
        Emitted a = expr(*e.args[0], ctx);
        Emitted b = expr(*e.args[1], ctx);
        Emitted r;
        r.sql = "(" + a.sql + " " + e.op + " " + b.sql + ")";
        r.groupSafe = a.groupSafe && b.groupSafe;
        r.aggregate = a.aggregate || b.aggregate;
        return r;
    }
    Emitted a = expr(*e.args[0], ctx);
    Emitted b = expr(*e.args[1], ctx);
    if (isComparison(e.op)) return comparison(e.op, std::move(a), std::move(b));
    return arithmetic(e.op, std::move(a), std::move(b));
}

// The parts are typed in the order written (binds are numbered so), then
// the CASE rule converts, checks and writes them.
Emitted Emitter::caseExpr(const Expr& e, const Ctx& ctx) {
    CaseArgs args;
    size_t k = 0;
    if (e.hasOperand) args.operand = expr(*e.args[k++], ctx);
    const size_t pairsEnd = e.args.size() - (e.hasElse ? 1 : 0);
    for (; k + 2 <= pairsEnd; k += 2) {
        Emitted when = expr(*e.args[k], ctx);
        args.branches.emplace_back(std::move(when), expr(*e.args[k + 1], ctx));
    }
    if (e.hasElse) args.otherwise = expr(*e.args.back(), ctx);
    return rewriteCase(std::move(args));
}

// x IN (a, b) as (x = a OR x = b), each comparison by its own padding rule;
// NOT IN negates the chain, so a NULL item still accepts nothing.
Emitted Emitter::charInList(const Expr& e, Emitted left, const std::vector<Emitted>& items) {
    Emitted r;
    r.groupSafe = left.groupSafe;
    r.aggregate = left.aggregate;
    std::string chain;
    for (const Emitted& it : items) {
        chain += (chain.empty() ? "" : " OR ") + comparison("=", left, it).sql;
        r.groupSafe = r.groupSafe && it.groupSafe;
    }
    r.sql = std::string(e.negated ? "(NOT (" : "((") + chain + "))";
    return r;
}

Emitted Emitter::inExpr(const Expr& e, const Ctx& ctx) {
    Emitted left = expr(*e.args[0], ctx);
    Emitted r;
    r.groupSafe = left.groupSafe;
    r.aggregate = left.aggregate;
    std::string list;
    if (e.kind == Kind::InList) {
        std::vector<Emitted> items;
        for (size_t k = 1; k < e.args.size(); ++k) items.push_back(expr(*e.args[k], ctx));
        if (!convertInList(left, items) && anyBlankPadded(left, items)) {
            return charInList(e, std::move(left), items);
        }
        for (const Emitted& it : items) {
            list += (list.empty() ? "" : ", ") + it.sql;
            r.groupSafe = r.groupSafe && it.groupSafe;
        }
        list = "(" + list + ")";
    } else {
        EmittedQuery sub = query(*e.query, ctx.scope);
        if (sub.columns.size() > 1) fail(913, "too many values");
        OraType subType = sub.columns.empty() ? OraType::unknown() : sub.columns[0].type;
        sub.sql = "(" + sub.sql + ")";
        if (left.type.isText() && subType.isNumber()) {
            left = toNumber(std::move(left));
        } else if ((left.type.isNumber() || left.type.isDate()) && subType.isText()) {
            std::string conv = left.type.isNumber() ? "ORA_NUM" : "ORA_DATE";
            sub.sql = "(SELECT " + conv + "(v." + quoteIdentifier(sub.columns[0].name) + ") FROM " + sub.sql + " AS v)";
        }
        list = sub.sql;
    }
    r.sql = "(" + left.sql + (e.negated ? " NOT IN " : " IN ") + list + ")";
    return r;
}

Emitted Emitter::subquery(const Query& q, const Ctx& ctx, size_t wantColumns) {
    EmittedQuery sub = query(q, ctx.scope);
    if (wantColumns == 1 && sub.columns.size() > 1) fail(913, "too many values");
    Emitted r;
    r.sql = "(" + sub.sql + ")";
    if (wantColumns == 1 && !sub.columns.empty()) {
        r.type = sub.columns[0].type;
        // SQLite takes the first row of a scalar subquery; Oracle refuses a
        // second one (ORA-01427), which ORA_SCALAR raises.
        const std::string alias = "t" + std::to_string(++aliasCounter_);
        r.sql = "(SELECT ORA_SCALAR(" + alias + "." + quoteIdentifier(sub.columns[0].name) + ") FROM (" + sub.sql +
                ") AS " + alias + ")";
    }
    return r;
}

}  // namespace norva::db::sqlite::bridge
