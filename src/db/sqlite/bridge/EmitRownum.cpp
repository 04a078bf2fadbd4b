// ROWNUM as Oracle numbers rows: after FROM and WHERE, before GROUP BY and
// ORDER BY of the same block. The block's rows are numbered in a row set of
// their own; the block then reads its columns from that set.
#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

bool isRownum(const Expr& e) {
    return e.kind == Expr::Kind::Column && e.parts.size() == 1 && !e.partQuoted[0] && e.parts[0] == "ROWNUM";
}

std::string flipped(const std::string& op) {
    if (op == "<") return ">";
    if (op == ">") return "<";
    if (op == "<=") return ">=";
    if (op == ">=") return "<=";
    return op;
}

// More rows than any table holds: "no limit" in a LIMIT that takes MIN().
const char* const kNoLimit = "9000000000000000000";

std::string clampedCount(const std::string& sql) { return "CAST(MAX(0, MIN(" + sql + ", 9.0e18)) AS INTEGER)"; }

}  // namespace

bool namesRownum(const Expr& e) {
    if (isRownum(e)) return true;
    for (const auto& a : e.args)
        if (namesRownum(*a)) return true;
    if (e.window) {
        for (const auto& p : e.window->partitionBy)
            if (namesRownum(*p)) return true;
        for (const auto& o : e.window->orderBy)
            if (namesRownum(*o.expr)) return true;
    }
    for (const auto& o : e.withinGroup)
        if (namesRownum(*o.expr)) return true;
    return false;
}

bool namesRownum(const QueryBlock& b) {
    for (const SelectItem& item : b.items)
        if (item.expr && namesRownum(*item.expr)) return true;
    for (const auto& g : b.groupBy)
        if (namesRownum(*g)) return true;
    return b.having && namesRownum(*b.having);
}

// A value the whole block shares (literals, binds, SYSDATE and calls over
// them), so it can bound the row count once.
bool isBlockConstant(const Expr& e) {
    switch (e.kind) {
        case Expr::Kind::Column:
            return e.parts.size() == 1 && !e.partQuoted[0] && (e.parts[0] == "SYSDATE" || e.parts[0] == "USER");
        case Expr::Kind::Exists:
        case Expr::Kind::Subquery:
        case Expr::Kind::InQuery:
        case Expr::Kind::Quantified: return false;
        case Expr::Kind::Call:
            if (e.window || e.hasWithinGroup) return false;
            break;
        default: break;
    }
    for (const auto& a : e.args)
        if (!isBlockConstant(*a)) return false;
    return true;
}

// How many leading rows one condition on ROWNUM lets through. ROWNUM counts
// only rows already accepted, so a row that fails does not use up a number:
// ROWNUM = 2 or ROWNUM > 1 accept nothing, ROWNUM <= n the first n rows.
std::string Emitter::rownumLimit(const Expr& cond) {
    std::string op;
    const Expr* bound = nullptr;
    const Expr* upper = nullptr;
    static const std::set<std::string> comparisons = {"=", "<>", "<", "<=", ">", ">="};
    if (cond.kind == Expr::Kind::Binary && comparisons.count(cond.op)) {
        const Expr& a = *cond.args[0];
        const Expr& b = *cond.args[1];
        if (isRownum(a) && !namesRownum(b))
            op = cond.op, bound = &b;
        else if (isRownum(b) && !namesRownum(a))
            op = flipped(cond.op), bound = &a;
    } else if (cond.kind == Expr::Kind::Between && !cond.negated && isRownum(*cond.args[0]) &&
               !namesRownum(*cond.args[1]) && !namesRownum(*cond.args[2])) {
        op = "BETWEEN", bound = cond.args[1].get(), upper = cond.args[2].get();
    }
    if (!bound) fail(3001, "unimplemented feature: this condition on ROWNUM");
    if (!isBlockConstant(*bound) || (upper && !isBlockConstant(*upper)))
        fail(3001, "unimplemented feature: ROWNUM compared with a column");
    Scope none;
    Ctx ctx;
    ctx.scope = &none;
    auto value = [&](const Expr& e) {
        Emitted v = numberExpr(e, ctx);
        if (v.aggregate) fail(934, "group function is not allowed here");
        return "(" + v.sql + ")";
    };
    const std::string x = value(*bound);
    std::string count;
    if (op == "<=")
        count = clampedCount("ORA_FLOOR(" + x + ")");
    else if (op == "<")
        count = clampedCount("ORA_CEIL(" + x + ") - 1");
    else if (op == "=")
        count = "CASE WHEN " + x + " = 1 THEN 1 ELSE 0 END";
    else if (op == ">")
        count = "CASE WHEN " + x + " < 1 THEN " + kNoLimit + " ELSE 0 END";
    else if (op == ">=")
        count = "CASE WHEN " + x + " <= 1 THEN " + kNoLimit + " ELSE 0 END";
    else if (op == "<>")
        count = "CASE WHEN " + x + " >= 1 AND " + x + " = ORA_FLOOR(" + x + ") THEN " + clampedCount(x + " - 1") +
                " ELSE " + kNoLimit + " END";
    else {
        const std::string hi = value(*upper);
        return "(CASE WHEN " + x + " IS NULL OR " + hi + " IS NULL THEN 0 WHEN " + x + " <= 1 THEN " +
               clampedCount("ORA_FLOOR(" + hi + ")") + " ELSE 0 END)";
    }
    // A comparison with NULL accepts no row.
    return "(CASE WHEN " + x + " IS NULL THEN 0 ELSE " + count + " END)";
}

void Emitter::numberRows(BlockOut& out, const std::vector<const Expr*>& rownumConds) {
    auto rows = std::make_unique<BoundRowNumbering>();
    for (const Source& src : out.scope.sources) {
        const auto add = [&](const std::string& sql, const std::string& name) {
            rows->columns.emplace_back(sql, src.sqlAlias + "." + name);
        };
        for (const ColumnDef& c : src.columns) add(src.sqlAlias + "." + quoteIdentifier(c.name), c.name);
        if (src.generator) add(src.sqlAlias + ".\"LEVEL\"", "LEVEL");
        const bool table = !src.dual && !src.generator && src.fromSql.rfind("(", 0) != 0;
        if (table) add("CAST(" + src.sqlAlias + ".rowid AS TEXT)", "ROWID");
    }
    for (const Expr* c : rownumConds) {
        const std::string l = rownumLimit(*c);
        rows->limit = rows->limit.empty() ? l : "MIN(" + rows->limit + ", " + l + ")";
    }
    BoundBlock& bb = *out.bound;
    rows->from = std::move(bb.from);
    rows->where = std::move(bb.where);
    bb.from.clear();
    bb.where.clear();
    rows->alias = newAlias();
    for (Source& src : out.scope.sources) src.viaRow = rows->alias;
    out.scope.rownumSql = rows->alias + ".\"ROWNUM\"";
    bb.numbered = std::move(rows);
}

}  // namespace norva::db::sqlite::bridge
