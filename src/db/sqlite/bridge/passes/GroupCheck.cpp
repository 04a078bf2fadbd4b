#include "db/sqlite/bridge/passes/GroupCheck.h"

#include <unordered_map>

#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/printing/Printer.h"

namespace norva::db::sqlite::bridge {

namespace {

bool childrenSafe(const Bound& n, const std::unordered_map<const Bound*, bool>& safe) {
    auto ok = [&](const BoundPtr& c) {
        const auto it = safe.find(c.get());
        return it == safe.end() || it->second;
    };
    for (const BoundPtr& a : n.args)
        if (!ok(a)) return false;
    if (n.window) {
        for (const BoundPtr& p : n.window->partitionBy)
            if (!ok(p)) return false;
        for (const BoundOrderKey& k : n.window->orderBy)
            if (!ok(k.expr)) return false;
    }
    return true;
}

[[noreturn]] void notGroupSafe(const BoundBlock& b) {
    if (b.groupBy.empty()) fail(937, "not a single-group group function");
    fail(979, "not a GROUP BY expression");
}

}  // namespace

bool groupSafe(const Bound& n) {
    if (n.groupFunction) return true;
    if (n.rowValue) return false;
    for (const BoundPtr& a : n.args)
        if (!groupSafe(*a)) return false;
    if (n.window) {
        for (const BoundPtr& p : n.window->partitionBy)
            if (!groupSafe(*p)) return false;
        for (const BoundOrderKey& k : n.window->orderBy)
            if (!groupSafe(*k.expr)) return false;
    }
    return true;
}

GroupChecked checkGroup(const Bound& n, const std::set<std::string>& keys) {
    if (keys.empty()) return {print(n), groupSafe(n)};
    std::unordered_map<const Bound*, bool> safe;
    GroupChecked out;
    out.sql = print(n, [&](const Bound& node, const std::string& sql) {
        bool ok;
        if (keys.count(sql))
            ok = true;
        else if (node.groupFunction)
            ok = true;
        else if (node.rowValue)
            ok = false;
        else
            ok = childrenSafe(node, safe);
        safe[&node] = ok;
    });
    out.groupSafe = safe[&n];
    return out;
}

std::set<std::string> groupKeys(const BoundBlock& b) {
    std::set<std::string> keys;
    for (const BoundPtr& g : b.groupBy) keys.insert(print(*g));
    return keys;
}

bool groupedBySelectList(const BoundBlock& b) {
    if (!b.groupBy.empty()) return true;
    for (const BoundItem& item : b.items)
        if (item.expr->aggregate) return true;
    return false;
}

void checkSelectListGroups(const BoundBlock& b, const std::set<std::string>& keys) {
    if (!groupedBySelectList(b)) return;
    for (const BoundItem& item : b.items)
        if (!checkGroup(*item.expr, keys).groupSafe) notGroupSafe(b);
}

void checkHavingGroups(const BoundBlock& b, const std::set<std::string>& keys) {
    if (b.having && !checkGroup(*b.having, keys).groupSafe) notGroupSafe(b);
}

}  // namespace norva::db::sqlite::bridge
