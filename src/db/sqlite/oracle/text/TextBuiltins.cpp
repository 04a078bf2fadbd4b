// Oracle's character functions as SQLite functions. Any NULL argument gives
// NULL unless Oracle says otherwise (||, REPLACE).
#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/text/OraText.h"

namespace norva::db::sqlite {
namespace {

// Each part's size is checked before it is copied: a 4,000-byte text
// concatenated with itself fails at once, whatever its parts cost.
void concatBody(BuiltinCall& c) {
    std::string out;
    for (int i = 0; i < c.count(); ++i) {
        if (c.isText(i)) requireTextFits(out.size() + size_t(sqlite3_value_bytes(c.raw(i))));
        out += c.text(i);  // NULL counts as empty; a number is a few dozen characters
        requireTextFits(out.size());
    }
    c.setText(out);
}

void substrBody(BuiltinCall& c) {
    if (c.isNull(0) || c.isNull(1) || (c.count() > 2 && c.isNull(2))) return c.setNull();
    std::optional<int64_t> length;
    if (c.count() > 2) length = c.integer(2);
    c.setText(substrChars(c.text(0), c.integer(1), length));
}

void trimBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    c.setText(trimChars(c.text(0), " ", true, true));
}

template <bool Leading>
void sideTrimBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const std::string set = c.count() > 1 ? c.text(1) : " ";
    c.setText(trimChars(c.text(0), set, Leading, !Leading));
}

void replaceBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    if (c.isNull(1)) return c.setText(c.text(0));
    c.setText(replaceAll(c.text(0), c.text(1), c.count() > 2 ? c.text(2) : ""));
}

template <std::string (*Map)(const std::string&)>
void caseBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    c.setText(Map(c.text(0)));
}

void lengthBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    c.setInteger(textLength(c.text(0)));
}

void instrBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const int64_t position = c.count() > 2 ? c.integer(2) : 1;
    const int64_t occurrence = c.count() > 3 ? c.integer(3) : 1;
    if (occurrence < 1) throwOra(1428, "argument '" + std::to_string(occurrence) + "' is out of range");
    c.setInteger(instrChars(c.text(0), c.text(1), position, occurrence));
}

template <bool Left>
void padBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    c.setText(padChars(c.text(0), c.integer(1), c.count() > 2 ? c.text(2) : " ", Left));
}

void toCharTextBody(BuiltinCall& c) { c.setText(c.text(0)); }

// A value stored in a CHAR(n) column: padded with blanks to n characters;
// a longer one is refused (ORA-12899).
void fixedCharBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const std::string value = c.text(0);
    const int64_t size = c.integer(1);
    const int64_t length = textLength(value);
    if (length > size)
        throwOra(12899, "value too large for column (actual: " + std::to_string(length) +
                            ", maximum: " + std::to_string(size) + ")");
    c.setText(padChars(value, size, " ", false));
}

// A value stored in a VARCHAR2(n) column: kept as it is; a longer one is
// refused (ORA-12899), never cut.
void varcharFitBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const int64_t size = c.integer(1);
    const int64_t length = textLength(c.text(0));
    if (length > size)
        throwOra(12899, "value too large for column (actual: " + std::to_string(length) +
                            ", maximum: " + std::to_string(size) + ")");
    c.setValue(c.raw(0));
}

// NVL with both arguments evaluated, as Oracle evaluates them: a second
// argument that cannot be converted fails even when the first is not NULL.
void nvlBody(BuiltinCall& c) { c.setValue(c.raw(c.isNull(0) ? 1 : 0)); }

}  // namespace

const std::vector<BuiltinSpec>& textBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_CONCAT", builtinEntry<concatBody, 1, -1>},
        {"ORA_SUBSTR", builtinEntry<substrBody, 2, 3>},
        {"ORA_TRIM", builtinEntry<trimBody, 1, 1>},
        {"ORA_LTRIM", builtinEntry<sideTrimBody<true>, 1, 2>},
        {"ORA_RTRIM", builtinEntry<sideTrimBody<false>, 1, 2>},
        {"ORA_REPLACE", builtinEntry<replaceBody, 2, 3>},
        {"ORA_UPPER", builtinEntry<caseBody<upperText>, 1, 1>},
        {"ORA_LOWER", builtinEntry<caseBody<lowerText>, 1, 1>},
        {"ORA_INITCAP", builtinEntry<caseBody<initcapText>, 1, 1>},
        {"ORA_LENGTH", builtinEntry<lengthBody, 1, 1>},
        {"ORA_INSTR", builtinEntry<instrBody, 2, 4>},
        {"ORA_LPAD", builtinEntry<padBody<true>, 2, 3>},
        {"ORA_RPAD", builtinEntry<padBody<false>, 2, 3>},
        {"ORA_TO_CHAR_TEXT", builtinEntry<toCharTextBody, 1, 1>},
        {"ORA_FIXED_CHAR", builtinEntry<fixedCharBody, 2, 2>},
        {"ORA_VARCHAR_FIT", builtinEntry<varcharFitBody, 2, 2>},
        {"ORA_NVL", builtinEntry<nvlBody, 2, 2>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
