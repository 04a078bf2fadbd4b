#include "db/sqlite/bridge/passes/SortRule.h"

#include <set>

#include "db/SqlQuote.h"
#include "db/sqlite/bridge/passes/NumberOps.h"

namespace norva::db::sqlite::bridge {

namespace {

void placeNulls(BoundOrderTerm& t) {
    if (t.nulls != OrderItem::Nulls::Default) return;
    t.nulls = t.descending ? OrderItem::Nulls::First : OrderItem::Nulls::Last;
}

void sortBlock(const BoundBlock& b, std::vector<BoundOrderTerm>& terms) {
    for (BoundOrderTerm& t : terms) {
        if (t.expr) {
            t.expr = numberSortKey(std::move(t.expr));
            continue;
        }
        const BoundItem& item = b.items[size_t(t.position - 1)];
        if (mayBeLongNumber(item.column.type)) t.expr = numberSortKey(clone(*item.expr));
    }
}

bool anyLongNumber(const std::vector<ColumnDef>& columns) {
    for (const ColumnDef& c : columns)
        if (mayBeLongNumber(c.type)) return true;
    return false;
}

bool distinctNames(const std::vector<ColumnDef>& columns) {
    std::set<std::string> names;
    for (const ColumnDef& c : columns)
        if (!names.insert(c.name).second) return false;
    return true;
}

void sortCompound(BoundSelect& q, const std::function<std::string()>& newAlias) {
    if (!anyLongNumber(q.columns) || !distinctNames(q.columns)) return;
    q.outerAlias = newAlias();
    for (BoundOrderTerm& t : q.orderBy) {
        const ColumnDef& c = q.columns[size_t(t.position - 1)];
        if (!mayBeLongNumber(c.type)) continue;
        BoundPtr column = makeNode(Bound::Kind::Column);
        column->sql = q.outerAlias + "." + quoteIdentifier(c.name);
        column->type = c.type;
        column->notNull = c.notNull;
        t.expr = numberSortKey(std::move(column));
    }
}

}  // namespace

void sortRule(BoundSelect& q, const std::function<std::string()>& newAlias) {
    if (q.orderBy.empty()) return;
    for (BoundOrderTerm& t : q.orderBy) placeNulls(t);
    if (q.terms.size() == 1 && q.terms[0].block && q.terms[0].block->groupingSets.empty())
        sortBlock(*q.terms[0].block, q.orderBy);
    else
        sortCompound(q, newAlias);
}

}  // namespace norva::db::sqlite::bridge
