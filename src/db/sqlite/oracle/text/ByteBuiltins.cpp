// ASCII and the byte-counting LENGTHB, SUBSTRB and INSTRB as SQLite
// functions. The stand-in's character set is UTF-8, so a byte is not a
// character: these count bytes where LENGTH, SUBSTR and INSTR count letters.
#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/text/OraText.h"

namespace norva::db::sqlite {
namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// ASCII: the first character's code in the database character set, its
// UTF-8 bytes read as one number (ASCII('ç') = 0xC3A7 = 50087).
void asciiBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const std::string s = c.text(0);
    int64_t code = static_cast<unsigned char>(s[0]);
    for (size_t i = 1; i < s.size() && continuation(s[i]); ++i) code = code * 256 + static_cast<unsigned char>(s[i]);
    c.setInteger(code);
}

void lengthbBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    c.setInteger(static_cast<int64_t>(c.text(0).size()));
}

// SUBSTRB: SUBSTR's rules on bytes. A character cut at either edge is given
// as blanks, one for each of its bytes taken, so the result stays UTF-8.
void substrbBody(BuiltinCall& c) {
    if (c.isNull(0) || c.isNull(1) || (c.count() > 2 && c.isNull(2))) return c.setNull();
    const std::string s = c.text(0);
    const int64_t size = static_cast<int64_t>(s.size());
    int64_t start = c.integer(1);
    if (start == 0) start = 1;
    if (start < 0) start += size + 1;
    if (start < 1 || start > size) return c.setNull();
    int64_t end = size;  // one past the last byte, 0-based
    if (c.count() > 2) {
        const int64_t length = c.integer(2);
        if (length < 1) return c.setNull();
        end = std::min(size, start - 1 + length);
    }
    size_t b = static_cast<size_t>(start - 1), e = static_cast<size_t>(end);
    std::string out;
    for (; b < e && continuation(s[b]); ++b) out += ' ';  // the tail of a character cut at the start
    size_t whole = e;
    while (whole > b && whole < s.size() && continuation(s[whole])) --whole;  // back to the cut character's lead
    out.append(s, b, whole - b);
    out.append(e - whole, ' ');
    c.setText(out);
}

// INSTRB: INSTR's rules on bytes; a negative position searches back from
// that many bytes before the end.
void instrbBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const std::string s = c.text(0), sub = c.text(1);
    const int64_t position = c.count() > 2 ? c.integer(2) : 1, occurrence = c.count() > 3 ? c.integer(3) : 1;
    if (position == 0) return c.setInteger(0);
    if (occurrence < 1) throwOra(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    const int64_t size = static_cast<int64_t>(s.size()), subSize = static_cast<int64_t>(sub.size());
    int64_t seen = 0;
    if (position > 0) {
        for (int64_t i = position - 1; i + subSize <= size; ++i)
            if (s.compare(i, subSize, sub) == 0 && ++seen == occurrence) return c.setInteger(i + 1);
    } else {
        for (int64_t i = std::min(size + position, size - subSize); i >= 0; --i)
            if (s.compare(i, subSize, sub) == 0 && ++seen == occurrence) return c.setInteger(i + 1);
    }
    c.setInteger(0);
}

}  // namespace

const std::vector<BuiltinSpec>& byteBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_ASCII", builtinEntry<asciiBody, 1, 1>},
        {"ORA_LENGTHB", builtinEntry<lengthbBody, 1, 1>},
        {"ORA_SUBSTRB", builtinEntry<substrbBody, 2, 3>},
        {"ORA_INSTRB", builtinEntry<instrbBody, 2, 4>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
