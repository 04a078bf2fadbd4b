#include "db/sqlite/bridge/CharOps.h"

#include <optional>

namespace norva::db::sqlite::bridge {
namespace {

int utf8Length(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// The text of a quoted literal as emitted ('it''s' -> it's).
std::optional<std::string> literalText(const Emitted& e) {
    const std::string& q = e.sql;
    if (!e.constant || q.size() < 2 || q.front() != '\'' || q.back() != '\'') return std::nullopt;
    std::string out;
    for (size_t k = 1; k + 1 < q.size(); ++k) {
        out += q[k];
        if (q[k] == '\'') ++k;
    }
    return out;
}

std::string quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
    return out + "'";
}

// A CHAR(n) column's values are stored padded to n, so a literal padded to
// n compares with them as Oracle does while the column keeps its index.
std::optional<std::string> paddedForColumn(const Emitted& literal, const Emitted& column) {
    if (column.constant || column.type.size <= 0) return std::nullopt;
    auto text = literalText(literal);
    if (!text) return std::nullopt;
    while (!text->empty() && text->back() == ' ') text->pop_back();
    const int length = utf8Length(*text);
    if (length > column.type.size) return std::nullopt;
    return quoted(*text + std::string(column.type.size - length, ' '));
}

}  // namespace

bool comparesBlankPadded(const Emitted& a, const Emitted& b) {
    return a.type.isText() && b.type.isText() && a.type.fixed && b.type.fixed;
}

std::string charComparison(const std::string& op, const Emitted& a, const Emitted& b) {
    if (auto padded = paddedForColumn(b, a)) return "(" + a.sql + " " + op + " " + *padded + ")";
    if (auto padded = paddedForColumn(a, b)) return "(" + *padded + " " + op + " " + b.sql + ")";
    return "(RTRIM(" + a.sql + ", ' ') " + op + " RTRIM(" + b.sql + ", ' '))";
}

Emitted storedAsChar(Emitted e, const OraType& column) {
    if (!column.isText() || column.size <= 0 || !e.type.isText()) return e;
    const char* fn = column.fixed ? "ORA_FIXED_CHAR(" : "ORA_VARCHAR_FIT(";
    e.sql = fn + e.sql + ", " + std::to_string(column.size) + ")";
    e.type = column;
    return e;
}

bool anyBlankPadded(const Emitted& left, const std::vector<Emitted>& items) {
    for (const Emitted& it : items)
        if (comparesBlankPadded(left, it)) return true;
    return false;
}

}  // namespace norva::db::sqlite::bridge
