#include "db/sqlite/bridge/passes/GroupingSets.h"

#include <set>
#include <string>

#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/printing/Printer.h"

namespace norva::db::sqlite::bridge {

namespace {

bool isGroupingCall(const Bound& n) { return n.kind == Bound::Kind::Call && n.name == "ORA_GROUPING"; }

bool holdsGrouping(const Bound& n) {
    if (isGroupingCall(n)) return true;
    for (const BoundPtr& a : n.args)
        if (holdsGrouping(*a)) return true;
    return false;
}

// The keys as written, all of them and those of one set.
struct SetKeys {
    std::set<std::string> all;
    std::set<std::string> in;
};

BoundPtr groupingValue(const Bound& call, const SetKeys& keys) {
    long long bits = 0;
    for (const BoundPtr& a : call.args) {
        const std::string sql = print(*a);
        if (!keys.all.count(sql)) fail(979, "not a GROUP BY expression");
        bits = bits * 2 + (keys.in.count(sql) ? 0 : 1);
    }
    return makeLiteral(std::to_string(bits), OraType::wholeNumber());
}

BoundPtr forSet(const Bound& n, const SetKeys& keys) {
    if (isGroupingCall(n)) return groupingValue(n, keys);
    // A group function reads the rows, whose keys keep their values.
    if (n.groupFunction) return clone(n);
    if (n.kind != Bound::Kind::Literal && keys.all.size() != keys.in.size()) {
        const std::string sql = print(n);
        if (keys.all.count(sql) && !keys.in.count(sql)) return makeLiteral("NULL", n.type);
    }
    BoundPtr out = clone(n);
    for (size_t k = 0; k < n.args.size(); ++k) out->args[k] = forSet(*n.args[k], keys);
    return out;
}

}  // namespace

void groupingRule(BoundBlock& b, const std::vector<std::vector<int>>& sets) {
    SetKeys keys;
    for (const BoundPtr& g : b.groupBy) keys.all.insert(print(*g));
    if (sets.empty()) {
        // One set of every key: only GROUPING calls change, to 0.
        keys.in = keys.all;
        for (BoundItem& item : b.items)
            if (holdsGrouping(*item.expr)) item.expr = forSet(*item.expr, keys);
        if (b.having && holdsGrouping(*b.having)) b.having = forSet(*b.having, keys);
        return;
    }
    for (const std::vector<int>& set : sets) {
        BoundGroupingSet out;
        keys.in.clear();
        for (int place : set) {
            const std::string sql = print(*b.groupBy[size_t(place)]);
            if (keys.in.insert(sql).second) out.groupBy.push_back(clone(*b.groupBy[size_t(place)]));
        }
        for (const BoundItem& item : b.items) out.items.push_back(forSet(*item.expr, keys));
        if (b.having) out.having = forSet(*b.having, keys);
        b.groupingSets.push_back(std::move(out));
    }
    // A key left out of a set reads as NULL in that set's rows.
    for (BoundItem& item : b.items) item.column.notNull = false;
}

}  // namespace norva::db::sqlite::bridge
