#include "db/ParamScanner.h"

namespace norva::db {

namespace {

bool isNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c >= 0x80 || (c >= '0' && c <= '9');
}

bool isNameChar(unsigned char c) { return isNameStart(c) || c == '$' || c == '#'; }

// Each skipper receives the index of the opening character and returns the
// index just past the construct (or the text's end when it is not closed).
size_t skipQuoted(const std::string& s, size_t i, char quote) {
    for (++i; i < s.size(); ++i) {
        if (s[i] != quote) continue;
        if (i + 1 < s.size() && s[i + 1] == quote) {
            ++i;  // a doubled quote stands for one quote
            continue;
        }
        return i + 1;
    }
    return s.size();
}

char closingOf(char open) {
    switch (open) {
        case '[': return ']';
        case '(': return ')';
        case '{': return '}';
        case '<': return '>';
        default: return open;
    }
}

// q'[...]' : the literal ends at the closing delimiter followed by a quote.
size_t skipAlternativeQuote(const std::string& s, size_t quotePos) {
    if (quotePos + 1 >= s.size()) return s.size();
    const char close = closingOf(s[quotePos + 1]);
    for (size_t i = quotePos + 2; i + 1 < s.size(); ++i)
        if (s[i] == close && s[i + 1] == '\'') return i + 2;
    return s.size();
}

bool startsAlternativeQuote(const std::string& s, size_t i) {
    if (s[i] != 'q' && s[i] != 'Q') return false;
    if (i + 1 >= s.size() || s[i + 1] != '\'') return false;
    // "nq'" is the national form; anything else before q makes it a name.
    if (i == 0) return true;
    const unsigned char before = s[i - 1];
    if (before == 'n' || before == 'N') return i == 1 || !isNameChar(s[i - 2]);
    return !isNameChar(before);
}

}  // namespace

std::vector<ParamRef> scanParams(const std::string& sql) {
    std::vector<ParamRef> refs;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        if (startsAlternativeQuote(sql, i)) {
            i = skipAlternativeQuote(sql, i + 1);
        } else if (c == '\'' || c == '"') {
            i = skipQuoted(sql, i, c);
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            const size_t eol = sql.find('\n', i);
            i = eol == std::string::npos ? sql.size() : eol + 1;
        } else if (c == '/' && i + 1 < sql.size() && sql[i + 1] == '*') {
            const size_t close = sql.find("*/", i + 2);
            i = close == std::string::npos ? sql.size() : close + 2;
        } else if (c == ':' && i + 1 < sql.size() && isNameStart(sql[i + 1])) {
            size_t end = i + 1;
            while (end < sql.size() && isNameChar(sql[end])) ++end;
            refs.push_back({sql.substr(i + 1, end - i - 1), i, end - i});
            i = end;
        } else if (isNameChar(static_cast<unsigned char>(c))) {
            // Walk whole words so "xq'" or "abc:" inside names never start anything.
            while (i < sql.size() && isNameChar(sql[i]) && !startsAlternativeQuote(sql, i)) ++i;
        } else {
            ++i;
        }
    }
    return refs;
}

}  // namespace norva::db
