// Named subqueries (WITH) and the CONNECT BY LEVEL row generator: both
// become inline views of the block that names them.
#include <algorithm>

#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

const WithItem* Emitter::findWith(const TableRef& ref) const {
    if (!ref.schema.empty()) return nullptr;
    for (auto it = withItems_.rbegin(); it != withItems_.rend(); ++it) {
        if ((*it)->name == ref.name) return *it;
    }
    // An item naming itself would recurse.
    if (withInProgress_.count(ref.name)) fail(3001, "unimplemented feature: recursive WITH");
    return nullptr;
}

// Each reference runs the item's query as an inline view; the item sees
// only the items written before it.
Source Emitter::withSource(const WithItem& item, const TableRef& ref) {
    struct Restore {
        Emitter& e;
        std::vector<const WithItem*> items;
        std::string name;
        ~Restore() {
            e.withItems_ = std::move(items);
            e.withInProgress_.erase(name);
        }
    } restore{*this, withItems_, item.name};
    withItems_.erase(std::find(withItems_.begin(), withItems_.end(), &item), withItems_.end());
    withInProgress_.insert(item.name);
    EmittedQuery q = query(*item.query, nullptr);
    Source src;
    src.fromSql = "(" + q.sql + ")";
    if (!item.columns.empty()) {
        if (item.columns.size() != q.columns.size()) {
            fail(32038, "number of WITH clause column names does not match number of elements in select list");
        }
        // SQLite's own column list renames the columns by position.
        std::string names;
        for (size_t k = 0; k < q.columns.size(); ++k) {
            q.columns[k].name = item.columns[k];
            names += (k ? ", " : "") + quoteIdentifier(item.columns[k]);
        }
        src.fromSql = "(WITH ora_named(" + names + ") AS (" + q.sql + ") SELECT * FROM ora_named)";
    }
    src.columns = std::move(q.columns);
    src.alias = ref.alias.empty() ? item.name : ref.alias;
    src.aliased = !ref.alias.empty();
    return src;
}

// DUAL CONNECT BY LEVEL <= n: the levels 1 to n. The first level is there
// whatever n is, as Oracle keeps the root row whatever the condition says.
std::string Emitter::levelGenerator(const QueryBlock& b) {
    if (!isBlockConstant(*b.connectByLimit)) fail(3001, "unimplemented feature: CONNECT BY over a column");
    Scope none;
    Ctx ctx;
    ctx.scope = &none;
    Emitted n = numberExpr(*b.connectByLimit, ctx);
    if (n.aggregate) fail(934, "group function is not allowed here");
    return "(WITH RECURSIVE ora_levels(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM ora_levels WHERE n + 1 " +
           b.connectByOp + " (" + n.sql + ")) SELECT 'X' AS \"DUMMY\", n AS \"LEVEL\" FROM ora_levels)";
}

}  // namespace norva::db::sqlite::bridge
