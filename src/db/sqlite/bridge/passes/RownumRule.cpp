#include "db/sqlite/bridge/passes/RownumRule.h"

#include <set>

#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/passes/Conversions.h"
#include "db/sqlite/bridge/passes/Rewrite.h"

namespace norva::db::sqlite::bridge {

namespace {

using K = Bound::Kind;

// More rows than any table holds: "no limit" in a LIMIT that takes MIN().
const char* const kNoLimit = "9000000000000000000";

BoundPtr whole(const char* sql) { return makeLiteral(sql, OraType::wholeNumber()); }

BoundPtr call(const char* name, BoundPtr a, BoundPtr b = nullptr) {
    std::vector<BoundPtr> args;
    args.push_back(std::move(a));
    if (b) args.push_back(std::move(b));
    return makeCall(name, std::move(args), OraType::wholeNumber());
}

BoundPtr minus1(BoundPtr a) {
    BoundPtr n = makeCompare("-", std::move(a), whole("1"));
    n->kind = K::Arith;
    return n;
}

// A row count SQLite's LIMIT takes: a whole number from 0 up.
BoundPtr clamped(BoundPtr n) {
    std::vector<BoundPtr> args;
    args.push_back(call("MAX", whole("0"), call("MIN", std::move(n), whole("9.0e18"))));
    BoundPtr cast = makeNode(K::SqlCast, std::move(args));
    cast->name = "INTEGER";
    cast->type = OraType::wholeNumber();
    return cast;
}

BoundPtr isNull(BoundPtr a) {
    std::vector<BoundPtr> args;
    args.push_back(std::move(a));
    BoundPtr n = makeNode(K::IsNull, std::move(args));
    n->type = OraType::wholeNumber();
    return n;
}

// CASE WHEN c1 THEN v1 ... ELSE otherwise END
BoundPtr choose(std::vector<std::pair<BoundPtr, BoundPtr>> whens, BoundPtr otherwise) {
    std::vector<BoundPtr> args;
    for (auto& [when, then] : whens) {
        args.push_back(std::move(when));
        args.push_back(std::move(then));
    }
    args.push_back(std::move(otherwise));
    BoundPtr n = makeNode(K::Case, std::move(args));
    n->hasElse = true;
    n->type = OraType::wholeNumber();
    return n;
}

BoundPtr when1(BoundPtr cond, BoundPtr then, BoundPtr otherwise) {
    std::vector<std::pair<BoundPtr, BoundPtr>> whens;
    whens.emplace_back(std::move(cond), std::move(then));
    return choose(std::move(whens), std::move(otherwise));
}

std::string flipped(const std::string& op) {
    if (op == "<") return ">";
    if (op == ">") return "<";
    if (op == "<=") return ">=";
    if (op == ">=") return "<=";
    return op;
}

class Limit {
public:
    Limit() = default;

    BoundPtr of(BoundPtr cond) {
        std::string op;
        BoundPtr bound, upper;
        static const std::set<std::string> comparisons = {"=", "<>", "<", "<=", ">", ">="};
        if (cond->kind == K::Compare && comparisons.count(cond->op)) {
            if (isRownum(*cond->args[0]) && !namesRownum(*cond->args[1]))
                op = cond->op, bound = std::move(cond->args[1]);
            else if (isRownum(*cond->args[1]) && !namesRownum(*cond->args[0]))
                op = flipped(cond->op), bound = std::move(cond->args[0]);
        } else if (cond->kind == K::Between && !cond->negated && isRownum(*cond->args[0]) &&
                   !namesRownum(*cond->args[1]) && !namesRownum(*cond->args[2])) {
            op = "BETWEEN", bound = std::move(cond->args[1]), upper = std::move(cond->args[2]);
        }
        if (!bound) fail(3001, "unimplemented feature: this condition on ROWNUM");
        if (!sameForEveryRow(*bound) || (upper && !sameForEveryRow(*upper)))
            fail(3001, "unimplemented feature: ROWNUM compared with a column");
        BoundPtr x = value(std::move(bound));
        if (upper) return between(std::move(x), value(std::move(upper)));
        // A comparison with NULL accepts no row.
        BoundPtr nullX = isNull(clone(*x));
        return when1(std::move(nullX), whole("0"), count(op, std::move(x)));
    }

private:
    // ROWNUM always means the innermost block's, so any ROWNUM node in the
    // block's own conditions is this row set's.
    static bool isRownum(const Bound& n) { return n.kind == K::Column && n.rownum; }

    bool namesRownum(const Bound& n) const {
        if (isRownum(n)) return true;
        for (const BoundPtr& a : n.args)
            if (namesRownum(*a)) return true;
        return false;
    }

    static BoundPtr value(BoundPtr n) {
        BoundPtr v = toNumber(rewrite(std::move(n), Place::Value));
        if (v->aggregate) fail(934, "group function is not allowed here");
        return v;
    }

    static BoundPtr count(const std::string& op, BoundPtr x) {
        auto cmp = [&](const char* o, const char* literal) { return makeCompare(o, clone(*x), whole(literal)); };
        if (op == "<=") return clamped(call("ORA_FLOOR", std::move(x)));
        if (op == "<") return clamped(minus1(call("ORA_CEIL", std::move(x))));
        if (op == "=") return when1(cmp("=", "1"), whole("1"), whole("0"));
        if (op == ">") return when1(cmp("<", "1"), whole(kNoLimit), whole("0"));
        if (op == ">=") return when1(cmp("<=", "1"), whole(kNoLimit), whole("0"));
        // <>: every row before n, or all when n is no whole number from 1 up.
        BoundPtr fromOne = cmp(">=", "1");
        BoundPtr isWhole = makeCompare("=", clone(*x), call("ORA_FLOOR", clone(*x)));
        return when1(makeLogical("AND", std::move(fromOne), std::move(isWhole)), clamped(minus1(std::move(x))),
                     whole(kNoLimit));
    }

    static BoundPtr between(BoundPtr lo, BoundPtr hi) {
        std::vector<std::pair<BoundPtr, BoundPtr>> whens;
        whens.emplace_back(makeLogical("OR", isNull(clone(*lo)), isNull(clone(*hi))), whole("0"));
        whens.emplace_back(makeCompare("<=", std::move(lo), whole("1")), clamped(call("ORA_FLOOR", std::move(hi))));
        return choose(std::move(whens), whole("0"));
    }
};

}  // namespace

void rownumRule(BoundBlock& b) {
    if (!b.numbered) return;
    BoundRowNumbering& rows = *b.numbered;
    Limit limit;
    for (BoundPtr& c : rows.conditions) {
        BoundPtr l = limit.of(std::move(c));
        rows.limit = rows.limit ? call("MIN", std::move(rows.limit), std::move(l)) : std::move(l);
    }
    rows.conditions.clear();
    rows.from = std::move(b.from);
    rows.where = std::move(b.where);
    b.from.clear();
    b.where.clear();
}

}  // namespace norva::db::sqlite::bridge
