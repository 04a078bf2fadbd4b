#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/NumberOps.h"
#include "db/sqlite/bridge/OuterJoin.h"
#include "db/sqlite/bridge/Rewrite.h"

namespace norva::db::sqlite::bridge {

namespace {

const char* setOpSql(SetOp op) {
    switch (op) {
        case SetOp::Union: return " UNION ";
        case SetOp::UnionAll: return " UNION ALL ";
        case SetOp::Minus: return " EXCEPT ";
        case SetOp::Intersect: return " INTERSECT ";
    }
    return " UNION ";
}

bool sameFamily(const OraType& a, const OraType& b) { return !a.isKnown() || !b.isKnown() || a.family == b.family; }

std::string joinWithAnd(const std::vector<std::string>& conds) {
    std::string out;
    for (size_t k = 0; k < conds.size(); ++k) out += (k ? " AND " : "") + conds[k];
    return out;
}

}  // namespace

// Oracle sorts NULLs last ascending and first descending; SQLite does the
// opposite, so the order is always written out.
std::string Emitter::orderTerm(const OrderItem& item, const std::string& sql) {
    bool nullsFirst = item.nulls == OrderItem::Nulls::Default ? item.descending : item.nulls == OrderItem::Nulls::First;
    return sql + (item.descending ? " DESC" : " ASC") + (nullsFirst ? " NULLS FIRST" : " NULLS LAST");
}

EmittedQuery Emitter::query(const Query& q, const Scope* outer) {
    // WITH items are seen by the items after them and by the query's body.
    const size_t withBase = withItems_.size();
    for (const WithItem& item : q.with) withItems_.push_back(&item);
    struct Pop {
        std::vector<const WithItem*>& items;
        size_t size;
        ~Pop() { items.resize(size); }
    } pop{withItems_, withBase};

    EmittedQuery out;
    if (q.terms.size() == 1 && q.terms[0].block) {
        bool orderNamesRownum = false;
        for (const OrderItem& o : q.orderBy) orderNamesRownum = orderNamesRownum || namesRownum(*o.expr);
        BlockOut blk = block(*q.terms[0].block, outer, orderNamesRownum);
        out.sql = blk.sql;
        out.columns = blk.columns;
        if (!q.orderBy.empty()) out.sql += " ORDER BY " + orderBy(q.orderBy, &blk, blk.columns);
        return out;
    }
    for (size_t k = 0; k < q.terms.size(); ++k) {
        EmittedQuery term;
        if (q.terms[k].block) {
            BlockOut blk = block(*q.terms[k].block, outer);
            term.sql = blk.sql;
            term.columns = std::move(blk.columns);
        } else {
            term = query(*q.terms[k].nested, outer);
            term.sql = "SELECT * FROM (" + term.sql + ")";
        }
        if (k == 0) {
            out.sql = term.sql;
            out.columns = term.columns;
            continue;
        }
        if (term.columns.size() != out.columns.size()) {
            fail(1789, "query block has incorrect number of result columns");
        }
        for (size_t c = 0; c < out.columns.size(); ++c) {
            if (!sameFamily(out.columns[c].type, term.columns[c].type)) {
                fail(1790, "expression must have same datatype as corresponding expression");
            }
            out.columns[c].type = unify(out.columns[c].type, term.columns[c].type);
            out.columns[c].notNull = out.columns[c].notNull && term.columns[c].notNull;
        }
        out.sql += setOpSql(q.ops[k - 1]) + term.sql;
    }
    if (q.orderBy.empty()) return out;
    // SQLite orders a compound query only by positions, which cannot sort long
    // numbers by value: such a query is ordered from outside, by name.
    std::string alias;
    std::vector<std::string> byName = outerColumnSql(out.columns, alias);
    if (!byName.empty()) out.sql = "SELECT * FROM (" + out.sql + ") AS " + alias;
    out.sql += " ORDER BY " + orderBy(q.orderBy, nullptr, out.columns, byName.empty() ? nullptr : &byName);
    return out;
}

// How a compound query's columns are read from outside it, when one may hold
// long numbers and every name is distinct; empty otherwise.
std::vector<std::string> Emitter::outerColumnSql(const std::vector<ColumnDef>& columns, std::string& alias) {
    bool anyLong = false;
    std::set<std::string> names;
    for (const ColumnDef& c : columns) {
        anyLong = anyLong || mayBeLongNumber(c.type);
        if (!names.insert(c.name).second) return {};
    }
    if (!anyLong) return {};
    alias = "t" + std::to_string(++aliasCounter_);
    std::vector<std::string> out;
    for (const ColumnDef& c : columns) out.push_back(alias + "." + quoteIdentifier(c.name));
    return out;
}

// ORDER BY names an output column (by alias or position) or, in a single
// block, any expression over its FROM list. Output columns are written as
// positions, which SQLite accepts in every kind of query.
std::string Emitter::orderBy(const std::vector<OrderItem>& items, const BlockOut* blk,
                             const std::vector<ColumnDef>& columns, const std::vector<std::string>* columnSql) {
    std::string out;
    for (size_t k = 0; k < items.size(); ++k) {
        const Expr& e = *items[k].expr;
        std::string term;
        OraType termType;
        if (e.kind == Expr::Kind::Number) {
            long pos = std::strtol(e.text.c_str(), nullptr, 10);
            if (pos < 1 || pos > long(columns.size())) {
                fail(1785, "ORDER BY item must be the number of a SELECT-list expression");
            }
            term = std::to_string(pos);
        } else if (e.kind == Expr::Kind::Column && e.parts.size() == 1) {
            for (size_t c = 0; c < columns.size() && term.empty(); ++c) {
                if (columns[c].name == e.parts[0]) term = std::to_string(c + 1);
            }
        }
        if (term.empty()) {
            if (!blk) fail(1785, "ORDER BY item must be the number of a SELECT-list expression");
            Ctx ctx;
            ctx.scope = &blk->scope;
            ctx.groupKeys = &blk->groupKeys;
            ctx.windowAllowed = true;
            Emitted o = expr(e, ctx);
            if (blk->grouped && !o.groupSafe) fail(979, "not a GROUP BY expression");
            for (size_t c = 0; c < blk->itemSql.size() && term.empty(); ++c) {
                if (blk->itemSql[c] == o.sql) term = std::to_string(c + 1);
            }
            if (term.empty()) {
                if (blk->distinct) fail(1791, "not a SELECTed expression");
                term = o.sql;
                termType = o.type;
            }
        }
        term = numberSortTerm(term, termType, blk ? &blk->itemSql : columnSql, columns);
        out += (k ? ", " : "") + orderTerm(items[k], term);
    }
    return out;
}

Emitter::BlockOut Emitter::block(const QueryBlock& b, const Scope* outer, bool orderByNamesRownum) {
    BlockOut out;
    out.distinct = b.distinct;
    out.scope.outer = outer;
    buildSources(b, out, outer);
    std::string from, where;
    std::vector<const Expr*> rownumConds;
    fromAndWhere(b, out, from, where, rownumConds);
    const bool numbered = orderByNamesRownum || !rownumConds.empty() || namesRownum(b);
    if (numbered) numberRows(out, from, where, rownumConds);

    Ctx ctx;
    ctx.scope = &out.scope;
    std::vector<std::string> groupSql;
    for (const auto& g : b.groupBy) {
        Emitted e = expr(*g, ctx);
        if (e.aggregate) fail(934, "group function is not allowed here");
        groupSql.push_back(e.sql);
        out.groupKeys.insert(e.sql);
    }
    std::vector<std::string> items;
    selectList(b, out, items);

    std::string sql = std::string("SELECT ") + (b.distinct ? "DISTINCT " : "");
    for (size_t k = 0; k < items.size(); ++k) sql += (k ? ", " : "") + items[k];
    // FROM DUAL alone needs no FROM in SQLite, unless DUMMY is read.
    const auto& sources = out.scope.sources;
    bool bareDual = sources.size() == 1 && sources[0].dual && !sources[0].used && !numbered;
    if (!bareDual) sql += " FROM " + from;
    if (!where.empty()) sql += " WHERE " + where;
    if (!groupSql.empty()) {
        sql += " GROUP BY ";
        for (size_t k = 0; k < groupSql.size(); ++k) sql += (k ? ", " : "") + groupSql[k];
    }
    if (b.having) {
        ctx.groupKeys = &out.groupKeys;
        ctx.place = Place::GroupFilter;
        Emitted h = expr(*b.having, ctx);
        if (!h.groupSafe)
            fail(b.groupBy.empty() ? 937 : 979,
                 b.groupBy.empty() ? "not a single-group group function" : "not a GROUP BY expression");
        out.grouped = true;
        sql += " HAVING " + h.sql;
    }
    out.sql = std::move(sql);
    return out;
}

void Emitter::buildSources(const QueryBlock& b, BlockOut& out, const Scope* outer) {
    if (b.connectByLimit) {
        const bool dualOnly = b.from.size() == 1 && !b.from[0].subquery && b.from[0].name == "DUAL" &&
                              (b.from[0].schema.empty() || b.from[0].schema == "SYS");
        if (!dualOnly) fail(3001, "unimplemented feature: CONNECT BY over a table");
    }
    for (const TableRef& ref : b.from) {
        Source src;
        src.sqlAlias = "t" + std::to_string(++aliasCounter_);
        if (const WithItem* item = ref.subquery ? nullptr : findWith(ref)) {
            const std::string sqlAlias = src.sqlAlias;
            src = withSource(*item, ref);
            src.sqlAlias = sqlAlias;
            src.fromSql += " AS " + sqlAlias;
        } else if (ref.subquery) {
            EmittedQuery sub = query(*ref.subquery, outer);
            src.columns = std::move(sub.columns);
            src.fromSql = "(" + sub.sql + ") AS " + src.sqlAlias;
            src.alias = ref.alias;
            src.aliased = !ref.alias.empty();
        } else if (ref.name == "DUAL" && (ref.schema.empty() || ref.schema == "SYS")) {
            src.dual = true;
            src.alias = ref.alias.empty() ? "DUAL" : ref.alias;
            src.aliased = !ref.alias.empty();
            src.columns.push_back({"DUMMY", OraType::text(1)});
            src.fromSql = "(SELECT 'X' AS \"DUMMY\") AS " + src.sqlAlias;
            if (b.connectByLimit) {
                src.dual = false;
                src.generator = true;
                src.fromSql = levelGenerator(b) + " AS " + src.sqlAlias;
            }
        } else {
            const CatalogTable& table = findTable(ref.schema, ref.name);
            Source t = tableSource(table, ref.alias);
            t.sqlAlias = src.sqlAlias;
            t.fromSql = tableSql(table) + " AS " + t.sqlAlias;
            src = std::move(t);
        }
        out.scope.sources.push_back(std::move(src));
    }
}

void Emitter::fromAndWhere(const QueryBlock& b, BlockOut& out, std::string& from, std::string& whereSql,
                           std::vector<const Expr*>& rownumConds) {
    Scope& scope = out.scope;
    // Conditions on ROWNUM bound the numbered row set instead (numberRows).
    std::vector<const Expr*> asWritten, conds;
    splitConjuncts(b.where.get(), asWritten);
    for (const TableRef& ref : b.from)
        if (ref.join == TableRef::Join::Inner) splitConjuncts(ref.on.get(), asWritten);
    bool marked = false, subqueries = false;
    for (const Expr* c : asWritten) {
        if (namesRownum(*c)) {
            rownumConds.push_back(c);
            continue;
        }
        conds.push_back(c);
        marked = marked || marksOuterJoin(*c);
        subqueries = subqueries || hasSubquery(*c);
    }
    std::vector<const Expr*> leftJoinOn(scope.sources.size(), nullptr);
    bool ansi = false;
    for (size_t k = 0; k < b.from.size(); ++k) {
        const TableRef::Join join = b.from[k].join;
        ansi = ansi || join == TableRef::Join::Inner || join == TableRef::Join::Left;
        if (join == TableRef::Join::Left) {
            leftJoinOn[k] = b.from[k].on.get();
            subqueries = subqueries || hasSubquery(*leftJoinOn[k]);
        }
    }

    BindContext bindCtx;
    bindCtx.scope = &scope;
    bindCtx.outerJoinAllowed = true;
    std::vector<BoundPtr> bound(conds.size()), boundOn(leftJoinOn.size());
    auto bindConditions = [&] {
        for (size_t c = 0; c < conds.size(); ++c) bound[c] = binder_.bind(*conds[c], bindCtx);
        for (size_t k = 0; k < leftJoinOn.size(); ++k)
            if (leftJoinOn[k]) boundOn[k] = binder_.bind(*leftJoinOn[k], bindCtx);
    };
    auto pointers = [](const std::vector<BoundPtr>& v) {
        std::vector<const Bound*> out;
        for (const BoundPtr& p : v) out.push_back(p.get());
        return out;
    };
    // Which sources are optional decides what is never NULL. Subqueries are
    // translated as they are bound, so conditions holding one are bound for
    // the plan alone first, then again once the plan is known; otherwise
    // the plan clears the facts of the bound columns themselves.
    const bool bindTwice = (marked || ansi) && subqueries;
    bindCtx.planning = bindTwice;
    bindConditions();
    const JoinPlan plan = planJoins(pointers(bound), pointers(boundOn), ansi);
    for (size_t s = 0; s < scope.sources.size() && s < plan.optional.size(); ++s) {
        if (plan.optional[s]) scope.sources[s].optional = true;
    }
    if (bindTwice) {
        bindCtx.planning = false;
        bindConditions();
    } else {
        for (BoundPtr& c : bound) markOptionalColumns(*c, plan.optional);
        for (BoundPtr& c : boundOn)
            if (c) markOptionalColumns(*c, plan.optional);
    }

    Ctx ctx;
    ctx.scope = &scope;
    ctx.place = Place::Filter;
    auto condition = [&](BoundPtr c) {
        Emitted w = written(*rewrite(std::move(c), Place::Filter), ctx);
        if (w.aggregate) fail(934, "group function is not allowed here");
        return w.sql;
    };
    std::vector<std::string> where;
    for (int c : plan.whereConds) where.push_back(condition(std::move(bound[c])));
    whereSql = joinWithAnd(where);
    for (size_t k = 0; k < plan.order.size(); ++k) {
        const int s = plan.order[k];
        if (!plan.optional[s]) {
            from += (k ? ", " : "") + scope.sources[s].fromSql;
            continue;
        }
        std::vector<std::string> on;
        for (int c : plan.onConds[s]) on.push_back(condition(std::move(c == kOwnOn ? boundOn[s] : bound[c])));
        from += " LEFT JOIN " + scope.sources[s].fromSql + " ON " + joinWithAnd(on);
    }
}

void Emitter::selectList(const QueryBlock& b, BlockOut& out, std::vector<std::string>& parts) {
    Ctx ctx;
    ctx.scope = &out.scope;
    ctx.groupKeys = &out.groupKeys;
    ctx.windowAllowed = true;
    bool anyAggregate = false, allSafe = true;
    auto addColumn = [&](const std::string& sql, const std::string& name, const OraType& type, bool notNull) {
        parts.push_back(sql + " AS " + quoteIdentifier(name));
        out.itemSql.push_back(sql);
        out.columns.push_back({name, type, notNull});
    };
    for (const SelectItem& item : b.items) {
        if (!item.star) {
            Emitted e = expr(*item.expr, ctx);
            anyAggregate = anyAggregate || e.aggregate;
            allSafe = allSafe && e.groupSafe;
            std::string name = item.hasAlias ? item.alias : item.derivedName;
            if (!item.hasAlias && item.expr->kind == Expr::Kind::Column) {
                // A column keeps its own name; a routine named without
                // parentheses is named by its text.
                const BoundName r = bindName(*item.expr, &out.scope);
                if (r.column)
                    name = r.column->name;
                else if (item.expr->parts.back() == "ROWID")
                    name = "ROWID";
            }
            addColumn(e.sql, name, e.type, e.notNull);
            continue;
        }
        bool matched = false;
        for (const Source& src : out.scope.sources) {
            const auto& q = item.starQualifier;
            if (q.size() == 1 && src.alias != q[0]) continue;
            if (q.size() == 2 && (src.aliased || src.schema != q[0] || src.alias != q[1])) continue;
            matched = true;
            // An inline view naming two columns alike cannot be expanded.
            std::set<std::string> names;
            for (const ColumnDef& c : src.columns)
                if (!names.insert(c.name).second) ambiguousColumn();
            for (const ColumnDef& c : src.columns) {
                std::string sql = columnSql(src, c.name);
                allSafe = allSafe && out.groupKeys.count(sql);
                addColumn(sql, c.name, c.type, c.notNull && !src.optional);
            }
        }
        if (!matched) {
            std::string name;
            for (const auto& p : item.starQualifier) name += (name.empty() ? "" : ".") + ("\"" + p + "\"");
            invalidIdentifier(name);
        }
    }
    out.grouped = !b.groupBy.empty() || anyAggregate;
    if (out.grouped && !allSafe) {
        if (b.groupBy.empty()) fail(937, "not a single-group group function");
        fail(979, "not a GROUP BY expression");
    }
}

}  // namespace norva::db::sqlite::bridge
