// REGEXP_LIKE, REGEXP_COUNT, REGEXP_INSTR, REGEXP_SUBSTR and REGEXP_REPLACE as
// SQLite functions. Positions count characters; OraRegex works on bytes, so
// each body turns one into the other at its edges.
#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/regex/OraRegex.h"
#include "db/sqlite/oracle/text/OraText.h"

namespace norva::db::sqlite {
namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of the 1-based character position (past the end: the size).
size_t byteOfChar(const std::string& s, int64_t position) {
    size_t i = 0;
    for (int64_t chars = 1; i < s.size() && chars < position; ++chars) {
        ++i;
        while (i < s.size() && continuation(s[i])) ++i;
    }
    return i;
}

int64_t charOfByte(const std::string& s, size_t byte) {
    int64_t chars = 1;
    for (size_t i = 0; i < byte && i < s.size(); ++i)
        if (!continuation(s[i])) ++chars;
    return chars;
}

size_t nextChar(const std::string& s, size_t i) {
    ++i;
    while (i < s.size() && continuation(s[i])) ++i;
    return i;
}

// A position, occurrence or option argument: ORA-01428 below `least`.
int64_t countArg(BuiltinCall& c, int i, int64_t fallback, int64_t least) {
    if (i >= c.count()) return fallback;
    const int64_t v = c.integer(i);
    if (v < least) throwOra(1428, "argument '" + c.text(i) + "' is out of range");
    return v;
}

std::string matchParamArg(BuiltinCall& c, int i) { return i < c.count() && !c.isNull(i) ? c.text(i) : ""; }

// Calls `visit` on each match from the character `position` on, in order,
// until it returns false. An empty match moves the search one character on,
// so x* over "abc" matches before each letter and at the end.
template <typename Visit>
void eachMatch(const OraRegex& re, const std::string& s, int64_t position, Visit visit) {
    size_t from = byteOfChar(s, position);
    RegexMatch m;
    while (from <= s.size() && re.find(s, from, m)) {
        if (!visit(m)) return;
        from = m.end[0] > m.begin[0] ? m.end[0] : nextChar(s, m.end[0]);
    }
}

// The occurrence-th match from position; false when there are fewer.
bool nthMatch(const OraRegex& re, const std::string& s, int64_t position, int64_t occurrence, RegexMatch& out) {
    int64_t seen = 0;
    bool found = false;
    eachMatch(re, s, position, [&](const RegexMatch& m) {
        if (++seen < occurrence) return true;
        out = m;
        found = true;
        return false;
    });
    return found;
}

bool nullAmong(BuiltinCall& c, std::initializer_list<int> args) {
    for (int i : args)
        if (i < c.count() && c.isNull(i)) return true;
    return false;
}

// REGEXP_LIKE(source, pattern [, match]): 1 or 0, NULL when either is NULL.
void likeBody(BuiltinCall& c) {
    if (nullAmong(c, {0, 1})) return c.setNull();
    const auto re = cachedRegex(c.text(1), matchParamArg(c, 2), "REGEXP_LIKE");
    RegexMatch m;
    c.setInteger(re->find(c.text(0), 0, m) ? 1 : 0);
}

// REGEXP_COUNT(source, pattern [, position [, match]]).
void countBody(BuiltinCall& c) {
    if (nullAmong(c, {0, 1, 2})) return c.setNull();
    const int64_t position = countArg(c, 2, 1, 1);
    const auto re = cachedRegex(c.text(1), matchParamArg(c, 3), "REGEXP_COUNT");
    int64_t n = 0;
    eachMatch(*re, c.text(0), position, [&](const RegexMatch&) { return ++n, true; });
    c.setInteger(n);
}

// REGEXP_INSTR(source, pattern [, position [, occurrence [, return_opt [, match [, subexpr]]]]]):
// where the match (or its group) starts, or the character after it ends when
// return_opt is 1; 0 when there is none.
void instrBody(BuiltinCall& c) {
    if (nullAmong(c, {0, 1, 2, 3, 4, 6})) return c.setNull();
    const int64_t position = countArg(c, 2, 1, 1), occurrence = countArg(c, 3, 1, 1);
    const int64_t after = countArg(c, 4, 0, 0), group = countArg(c, 6, 0, 0);
    const auto re = cachedRegex(c.text(1), matchParamArg(c, 5), "REGEXP_INSTR");
    const std::string s = c.text(0);
    RegexMatch m;
    if (group > re->groupCount() || !nthMatch(*re, s, position, occurrence, m) || m.begin[group] == std::string::npos)
        return c.setInteger(0);
    c.setInteger(charOfByte(s, after ? m.end[group] : m.begin[group]));
}

// REGEXP_SUBSTR(source, pattern [, position [, occurrence [, match [, subexpr]]]]).
void substrBody(BuiltinCall& c) {
    if (nullAmong(c, {0, 1, 2, 3, 5})) return c.setNull();
    const int64_t position = countArg(c, 2, 1, 1), occurrence = countArg(c, 3, 1, 1);
    const int64_t group = countArg(c, 5, 0, 0);
    if (group > 9) throwOra(1428, "argument '" + c.text(5) + "' is out of range");
    const auto re = cachedRegex(c.text(1), matchParamArg(c, 4), "REGEXP_SUBSTR");
    const std::string s = c.text(0);
    RegexMatch m;
    if (group > re->groupCount() || !nthMatch(*re, s, position, occurrence, m) || m.begin[group] == std::string::npos)
        return c.setNull();
    c.setText(s.substr(m.begin[group], m.end[group] - m.begin[group]));
}

// The replacement text of one match: \1..\9 are its groups, \\ a backslash.
void appendReplacement(std::string& out, const std::string& with, const std::string& s, const RegexMatch& m) {
    for (size_t i = 0; i < with.size(); ++i) {
        if (with[i] == '\\' && i + 1 < with.size()) {
            const char next = with[i + 1];
            if (next >= '1' && next <= '9') {
                const size_t g = static_cast<size_t>(next - '0');
                if (g < m.begin.size() && m.begin[g] != std::string::npos)
                    out.append(s, m.begin[g], m.end[g] - m.begin[g]);
                ++i;
                continue;
            }
            if (next == '\\') {
                out += '\\';
                ++i;
                continue;
            }
        }
        out += with[i];
    }
    requireTextFits(out.size());
}

// REGEXP_REPLACE(source, pattern [, replacement [, position [, occurrence [, match]]]]):
// occurrence 0 replaces every match; a NULL pattern leaves the source as is.
void replaceBody(BuiltinCall& c) {
    if (c.isNull(0) || nullAmong(c, {3, 4})) return c.setNull();
    const std::string s = c.text(0);
    if (c.isNull(1)) return c.setText(s);
    const int64_t position = countArg(c, 3, 1, 1), occurrence = countArg(c, 4, 0, 0);
    const std::string with = c.count() > 2 ? c.text(2) : "";
    const auto re = cachedRegex(c.text(1), matchParamArg(c, 5), "REGEXP_REPLACE");
    std::string out;
    size_t copied = 0;
    int64_t seen = 0;
    eachMatch(*re, s, position, [&](const RegexMatch& m) {
        if (occurrence && ++seen < occurrence) return true;
        out.append(s, copied, m.begin[0] - copied);
        appendReplacement(out, with, s, m);
        copied = m.end[0];
        return occurrence == 0;
    });
    out.append(s, copied, std::string::npos);
    requireTextFits(out.size());
    c.setText(out);
}

}  // namespace

const std::vector<BuiltinSpec>& regexBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_REGEXP_LIKE", builtinEntry<likeBody, 2, 3>},       {"ORA_REGEXP_COUNT", builtinEntry<countBody, 2, 4>},
        {"ORA_REGEXP_INSTR", builtinEntry<instrBody, 2, 7>},     {"ORA_REGEXP_SUBSTR", builtinEntry<substrBody, 2, 6>},
        {"ORA_REGEXP_REPLACE", builtinEntry<replaceBody, 2, 6>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
