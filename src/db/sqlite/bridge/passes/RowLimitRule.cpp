#include "db/sqlite/bridge/passes/RowLimitRule.h"

#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/passes/Conversions.h"
#include "db/sqlite/bridge/passes/Rewrite.h"

namespace norva::db::sqlite::bridge {

namespace {

// The count as a number, rewritten as any value is.
BoundPtr numberValue(BoundPtr n) {
    if (!sameForEveryRow(*n)) fail(3001, "unimplemented feature: a row limiting clause that is not a constant");
    BoundPtr value = toNumber(rewrite(std::move(n), Place::Value));
    if (value->aggregate) fail(934, "group function is not allowed here");
    // A bind given no type may hold text: read it as a number.
    if (!value->type.isNumber()) value = convertNode("ORA_NUM", std::move(value), OraType::number());
    return value;
}

BoundPtr rowCount(BoundPtr value) {
    std::vector<BoundPtr> args;
    args.push_back(std::move(value));
    return makeCall("ORA_ROW_COUNT", std::move(args), OraType::wholeNumber());
}

BoundPtr isNull(const Bound& value) {
    BoundPtr test = makeNode(Bound::Kind::IsNull);
    test->args.push_back(clone(value));
    test->type = OraType::number();
    return test;
}

// PERCENT and WITH TIES count rows of the query itself, which a subquery
// reading an outer query's columns cannot be asked for from its LIMIT.
void countedLimit(BoundSelect& q) {
    const char* what = q.fetchPercent ? "FETCH ... PERCENT" : "FETCH ... WITH TIES";
    if (q.correlated) fail(3001, std::string("unimplemented feature: ") + what + " in a correlated subquery");
    BoundPtr n = numberValue(std::move(q.fetch));
    q.fetch = q.fetchPercent ? std::move(n) : rowCount(std::move(n));
    if (!q.offset) return;
    BoundPtr offset = numberValue(std::move(q.offset));
    q.offsetIsNull = isNull(*offset);
    q.offset = rowCount(std::move(offset));
}

}  // namespace

void rowLimitRule(BoundSelect& q) {
    if (!q.offset && !q.fetch) return;
    if (q.fetch && (q.fetchPercent || q.withTies)) return countedLimit(q);
    BoundPtr limit = q.fetch ? rowCount(numberValue(std::move(q.fetch))) : makeLiteral("-1", OraType::wholeNumber());
    if (q.offset) {
        BoundPtr offset = numberValue(std::move(q.offset));
        // NULL as the offset returns no row at all, not the rows from the first.
        BoundPtr offsetIsNull = makeNode(Bound::Kind::IsNull);
        offsetIsNull->args.push_back(clone(*offset));
        std::vector<BoundPtr> parts;
        parts.push_back(std::move(offsetIsNull));
        parts.push_back(makeLiteral("0", OraType::wholeNumber()));
        parts.push_back(std::move(limit));
        limit = makeNode(Bound::Kind::Case, std::move(parts));
        limit->hasElse = true;
        limit->type = OraType::wholeNumber();
        q.offset = rowCount(std::move(offset));
    }
    q.fetch = std::move(limit);
}

}  // namespace norva::db::sqlite::bridge
