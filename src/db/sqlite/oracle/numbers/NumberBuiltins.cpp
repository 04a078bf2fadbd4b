// Oracle's numeric functions and conversions as SQLite functions.
#include <cmath>
#include <cstdint>
#include <limits>

#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/numbers/OraNumber.h"

namespace norva::db::sqlite {
namespace {

// Arithmetic the bridge routes here when a side may hold a fraction or more
// digits than 64 bits: exact decimals, so 0.1 + 0.2 = 0.3. Two integers whose
// result fits 64 bits take the integer path.
template <Decimal (*Op)(const Decimal&, const Decimal&), bool (*IntegerOp)(int64_t, int64_t, int64_t*)>
void arithmeticBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const auto a = c.exactInteger(0), b = c.exactInteger(1);
    int64_t result = 0;
    if (a && b && !IntegerOp(*a, *b, &result)) return c.setInteger(result);
    c.setDecimal(Op(c.decimal(0), c.decimal(1)));
}

// true on overflow, as the compiler's checked operations answer.
bool addOverflows(int64_t a, int64_t b, int64_t* r) { return __builtin_add_overflow(a, b, r); }
bool subtractOverflows(int64_t a, int64_t b, int64_t* r) { return __builtin_sub_overflow(a, b, r); }
bool multiplyOverflows(int64_t a, int64_t b, int64_t* r) { return __builtin_mul_overflow(a, b, r); }

void divideBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const auto a = c.exactInteger(0), b = c.exactInteger(1);
    if (a && b) return c.setDecimal(integerDivide(*a, *b));
    c.setDecimal(numberDivide(c.decimal(0), c.decimal(1)));
}

void negateBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    Decimal d = c.decimal(0);
    if (!d.isZero()) d.negative = !d.negative;
    c.setDecimal(d);
}

// -1, 0 or 1: ordering comparisons of values that may be long numbers.
void compareBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    c.setInteger(compareNumbers(c.decimal(0), c.decimal(1)));
}

// A key that sorts numbers as numbers by plain byte comparison, whatever
// their stored form: a class byte (negative, zero, positive), the position of
// the point, then the digits and an end mark; a negative number has its
// bytes inverted, so the larger magnitude sorts first.
void sortKeyBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const Decimal d = c.decimal(0);
    std::string key;
    if (d.isZero()) {
        key.push_back('\x80');
    } else {
        const unsigned exponent = static_cast<unsigned>(d.pointPos + 0x4000);
        std::string body = {static_cast<char>(exponent >> 8), static_cast<char>(exponent & 0xFF)};
        body += d.digits;
        body.push_back('\0');
        if (d.negative)
            for (char& ch : body) ch = static_cast<char>(~static_cast<unsigned char>(ch));
        key.push_back(d.negative ? '\x40' : '\xC0');
        key += body;
    }
    c.setBlob(key);
}

// A number of days added to a date: dates are doubles, so the number becomes
// one too (1/24 is an hour, whatever its digits).
void daysBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    c.setDate(c.number(0));
}

// A numeric literal too long for a double, written as '.'-text.
void literalBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const auto value = decimalFromText(c.text(0));
    if (!value) throwOra(1722, "invalid number");
    c.setDecimal(toInputPrecision(*value));
}

void toCharNumBody(BuiltinCall& c) {
    if (c.isNull(0) || (c.count() > 1 && c.isNull(1))) return c.setNull();
    const Decimal value = c.decimal(0);
    if (c.count() == 1) return c.setText(numberToText(value, c.numericChars()));
    c.setText(formatNumber(value, c.text(1), c.numericChars()));
}

void toNumberBody(BuiltinCall& c) {
    if (c.isNull(0) || (c.count() > 1 && c.isNull(1))) return c.setNull();
    if (!c.isText(0)) return c.setValue(c.raw(0));
    const auto value = c.count() > 1 ? parseDecimalWithModel(c.text(0), c.text(1), c.numericChars())
                                     : parseDecimal(c.text(0), c.numericChars());
    if (!value) return c.setNull();
    c.setDecimal(*value);
}

void implicitNumberBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    if (!c.isText(0)) return c.setValue(c.raw(0));
    const auto value = parseDecimal(c.text(0), c.numericChars());
    if (!value) return c.setNull();
    c.setDecimal(*value);
}

template <bool Round>
void roundingBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const int64_t places = c.count() > 1 ? c.integer(1) : 0;
    const int clamped = static_cast<int>(std::max<int64_t>(-400, std::min<int64_t>(400, places)));
    const Decimal d = c.decimal(0);
    c.setDecimal(Round ? d.rounded(clamped) : d.truncated(clamped));
}

// A value stored in a NUMBER(p, s) column: rounded to the column's scale, and
// refused unless it is below 10^(p - s): more digits than p - s before the
// point, or, with a scale above the precision (NUMBER(4, 5) holds .00013),
// fewer than s - p zeros after it.
void fitNumberBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const int64_t precision = c.integer(1), scale = c.integer(2);
    const Decimal fitted = c.decimal(0).rounded(static_cast<int>(scale));
    if (!fitted.isZero() && fitted.pointPos > precision - scale)
        throwOra(1438, "value larger than specified precision allowed for this column");
    c.setDecimal(fitted);
}

void modBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const auto a = c.exactInteger(0), b = c.exactInteger(1);
    if (a && b) {
        if (*b == 0) return c.setInteger(*a);
        if (*b == -1) return c.setInteger(0);  // also avoids INT64_MIN % -1
        return c.setInteger(*a % *b);          // sign of the dividend, as Oracle's MOD
    }
    c.setDecimal(numberModulo(c.decimal(0), c.decimal(1)));
}

void absBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const auto exact = c.exactInteger(0);
    if (exact && *exact != INT64_MIN) return c.setInteger(*exact < 0 ? -*exact : *exact);
    Decimal d = c.decimal(0);
    d.negative = false;
    c.setDecimal(d);
}

template <bool Up>
void wholeBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    if (auto exact = c.exactInteger(0)) return c.setInteger(*exact);
    const Decimal d = c.decimal(0);
    const Decimal t = d.truncated(0);
    // Truncation moves toward zero; FLOOR of a negative fraction and CEIL of
    // a positive one go one further.
    const bool further = compareNumbers(t, d) != 0 && d.negative != Up;
    c.setDecimal(further ? numberAdd(t, Decimal::fromInt64(Up ? 1 : -1)) : t);
}

void signBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const Decimal d = c.decimal(0);
    c.setInteger(d.isZero() ? 0 : d.negative ? -1 : 1);
}

void powerBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const Decimal base = c.decimal(0), exponent = c.decimal(1);
    if (base.negative && compareNumbers(exponent.truncated(0), exponent) != 0)
        throwOra(1428, "argument '" + c.text(1) + "' is out of range");
    c.setDecimal(numberPower(base, exponent));
}

// GREATEST / LEAST compare as the first argument's type: as text when it is
// text, otherwise as numbers (dates are numbers in storage).
template <bool Greatest>
void extremeBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    if (c.isText(0)) {
        std::string best = c.text(0);
        for (int i = 1; i < c.count(); ++i) {
            std::string t = c.text(i);
            if (Greatest ? t > best : t < best) best = t;
        }
        return c.setText(best);
    }
    int best = 0;
    Decimal bestValue = c.decimal(0);
    for (int i = 1; i < c.count(); ++i) {
        const Decimal v = c.decimal(i);
        const int order = compareNumbers(v, bestValue);
        if (Greatest ? order > 0 : order < 0) best = i, bestValue = v;
    }
    if (c.isText(best)) return c.setDecimal(bestValue);
    c.setValue(c.raw(best));
}

// ORA_ROW_COUNT(n): how many rows OFFSET n or FETCH FIRST n takes, as
// Oracle reads n: NULL and a negative number as 0, a fraction truncated, and
// a count past 64 bits as the most SQLite can take.
void rowCountBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setInteger(0);
    const Decimal n = c.decimal(0).truncated(0);
    if (n.negative || n.isZero()) return c.setInteger(0);
    const std::string digits = n.integerDigits();
    if (digits.size() > 18) return c.setInteger(INT64_MAX);
    c.setInteger(std::stoll(digits));
}

}  // namespace

const std::vector<BuiltinSpec>& numberBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_ROW_COUNT", builtinEntry<rowCountBody, 1, 1>},
        {"ORA_ADD", builtinEntry<arithmeticBody<numberAdd, addOverflows>, 2, 2>},
        {"ORA_SUB", builtinEntry<arithmeticBody<numberSubtract, subtractOverflows>, 2, 2>},
        {"ORA_MUL", builtinEntry<arithmeticBody<numberMultiply, multiplyOverflows>, 2, 2>},
        {"ORA_DIV", builtinEntry<divideBody, 2, 2>},
        {"ORA_NEG", builtinEntry<negateBody, 1, 1>},
        {"ORA_CMP", builtinEntry<compareBody, 2, 2>},
        {"ORA_DEC", builtinEntry<literalBody, 1, 1>},
        {"ORA_DAYS", builtinEntry<daysBody, 1, 1>},
        {"ORA_NUM_KEY", builtinEntry<sortKeyBody, 1, 1>},
        {"ORA_TO_CHAR_NUM", builtinEntry<toCharNumBody, 1, 2>},
        {"ORA_TO_NUMBER", builtinEntry<toNumberBody, 1, 2>},
        {"ORA_NUM", builtinEntry<implicitNumberBody, 1, 1>},
        {"ORA_ROUND_NUM", builtinEntry<roundingBody<true>, 1, 2>},
        {"ORA_TRUNC_NUM", builtinEntry<roundingBody<false>, 1, 2>},
        {"ORA_MOD", builtinEntry<modBody, 2, 2>},
        {"ORA_FIT_NUMBER", builtinEntry<fitNumberBody, 3, 3>},
        {"ORA_ABS", builtinEntry<absBody, 1, 1>},
        {"ORA_FLOOR", builtinEntry<wholeBody<false>, 1, 1>},
        {"ORA_CEIL", builtinEntry<wholeBody<true>, 1, 1>},
        {"ORA_SIGN", builtinEntry<signBody, 1, 1>},
        {"ORA_POWER", builtinEntry<powerBody, 2, 2>},
        {"ORA_GREATEST", builtinEntry<extremeBody<true>, 1, -1>},
        {"ORA_LEAST", builtinEntry<extremeBody<false>, 1, -1>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
