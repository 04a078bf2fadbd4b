#include "db/sqlite/bridge/passes/CharOps.h"

#include <optional>

#include "db/SqlQuote.h"
#include "db/sqlite/bridge/passes/Conversions.h"

namespace norva::db::sqlite::bridge {
namespace {

int utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// A CHAR(n) column's values are stored padded to n, so a literal padded to
// n compares with them as Oracle does while the column keeps its index.
std::optional<std::string> paddedForColumn(const Bound& literal, const Bound& column) {
    if (column.constant || column.type.size <= 0 || !literal.isString()) return std::nullopt;
    std::string text = literal.text;
    while (!text.empty() && text.back() == ' ') text.pop_back();
    const int length = utf8Length(text);
    if (length > column.type.size) return std::nullopt;
    return text + std::string(column.type.size - length, ' ');
}

BoundPtr padded(BoundPtr literal, const std::string& text) {
    literal->text = text;
    literal->sql = quoteLiteral(text);
    return literal;
}

}  // namespace

BoundPtr withoutTrailingBlanks(BoundPtr e) {
    const OraType type = e->type;
    std::vector<BoundPtr> extra;
    extra.push_back(makeLiteral("' '", OraType::text(1)));
    return convertNode("RTRIM", std::move(e), type, std::move(extra));
}

bool comparesBlankPadded(const Bound& a, const Bound& b) {
    return a.type.isText() && b.type.isText() && a.type.fixed && b.type.fixed;
}

BoundPtr charComparison(const std::string& op, BoundPtr a, BoundPtr b) {
    if (auto text = paddedForColumn(*b, *a)) return makeCompare(op, std::move(a), padded(std::move(b), *text));
    if (auto text = paddedForColumn(*a, *b)) return makeCompare(op, padded(std::move(a), *text), std::move(b));
    return makeCompare(op, withoutTrailingBlanks(std::move(a)), withoutTrailingBlanks(std::move(b)));
}

BoundPtr storedAsChar(BoundPtr e, const OraType& column) {
    if (!column.isText() || column.size <= 0 || !e->type.isText()) return e;
    std::vector<BoundPtr> extra;
    extra.push_back(makeLiteral(std::to_string(column.size), OraType::wholeNumber()));
    return convertNode(column.fixed ? "ORA_FIXED_CHAR" : "ORA_VARCHAR_FIT", std::move(e), column, std::move(extra));
}

}  // namespace norva::db::sqlite::bridge
