// Oracle's numeric functions and conversions as SQLite functions.
#include <cmath>
#include <cstdint>
#include <limits>

#include "db/sqlite/BuiltinCall.h"

namespace norva::db::sqlite {
namespace {

void divBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const double divisor = c.number(1);
    if (divisor == 0) throwOra(1476, "divisor is equal to zero");
    c.setNumber(Decimal::fromDouble(c.number(0) / divisor).toDouble());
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
    const auto value = c.count() > 1 ? parseNumberWithModel(c.text(0), c.text(1), c.numericChars())
                                     : parseNumber(c.text(0), c.numericChars());
    if (!value) return c.setNull();
    c.setNumber(*value);
}

void implicitNumberBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    if (!c.isText(0)) return c.setValue(c.raw(0));
    const auto value = parseNumber(c.text(0), c.numericChars());
    if (!value) return c.setNull();
    c.setNumber(*value);
}

template <bool Round>
void roundingBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const int64_t places = c.count() > 1 ? c.integer(1) : 0;
    const int clamped = static_cast<int>(std::max<int64_t>(-400, std::min<int64_t>(400, places)));
    const Decimal d = c.decimal(0);
    const Decimal r = Round ? d.rounded(clamped) : d.truncated(clamped);
    c.setNumber(r.toDouble());
}

// A value stored in a NUMBER(p, s) column: rounded to the column's scale, and
// refused when more digits than p - s stand before the point.
void fitNumberBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const int64_t precision = c.integer(1), scale = c.integer(2);
    const Decimal fitted = c.decimal(0).rounded(static_cast<int>(scale));
    if (static_cast<int64_t>(fitted.integerDigits().size()) > precision - scale)
        throwOra(1438, "value larger than specified precision allowed for this column");
    c.setNumber(fitted.toDouble());
}

void modBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const auto a = c.exactInteger(0), b = c.exactInteger(1);
    if (a && b) {
        if (*b == 0) return c.setInteger(*a);
        if (*b == -1) return c.setInteger(0);  // also avoids INT64_MIN % -1
        return c.setInteger(*a % *b);          // sign of the dividend, as Oracle's MOD
    }
    const double x = c.number(0), y = c.number(1);
    c.setNumber(y == 0 ? x : Decimal::fromDouble(std::fmod(x, y)).toDouble());
}

void absBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const auto exact = c.exactInteger(0);
    if (exact && *exact != INT64_MIN) return c.setInteger(*exact < 0 ? -*exact : *exact);
    c.setNumber(std::fabs(c.number(0)));
}

double floorOf(double v) { return std::floor(v); }
double ceilOf(double v) { return std::ceil(v); }

template <double (*Fn)(double)>
void wholeBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    if (auto exact = c.exactInteger(0)) return c.setInteger(*exact);
    c.setNumber(Fn(c.number(0)));
}

void signBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const double v = c.number(0);
    c.setInteger(v > 0 ? 1 : v < 0 ? -1 : 0);
}

void powerBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const double base = c.number(0), exponent = c.number(1);
    if (base < 0 && exponent != std::trunc(exponent))
        throwOra(1428, "argument '" + c.text(1) + "' is out of range");
    c.setNumber(std::pow(base, exponent));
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
    double bestValue = c.number(0);
    for (int i = 1; i < c.count(); ++i) {
        const double v = c.number(i);
        if (Greatest ? v > bestValue : v < bestValue) best = i, bestValue = v;
    }
    if (c.isText(best)) return c.setNumber(bestValue);
    c.setValue(c.raw(best));
}

}  // namespace

const std::vector<BuiltinSpec>& numberBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_DIV", builtinEntry<divBody, 2, 2>},
        {"ORA_TO_CHAR_NUM", builtinEntry<toCharNumBody, 1, 2>},
        {"ORA_TO_NUMBER", builtinEntry<toNumberBody, 1, 2>},
        {"ORA_NUM", builtinEntry<implicitNumberBody, 1, 1>},
        {"ORA_ROUND_NUM", builtinEntry<roundingBody<true>, 1, 2>},
        {"ORA_TRUNC_NUM", builtinEntry<roundingBody<false>, 1, 2>},
        {"ORA_MOD", builtinEntry<modBody, 2, 2>},
        {"ORA_FIT_NUMBER", builtinEntry<fitNumberBody, 3, 3>},
        {"ORA_ABS", builtinEntry<absBody, 1, 1>},
        {"ORA_FLOOR", builtinEntry<wholeBody<floorOf>, 1, 1>},
        {"ORA_CEIL", builtinEntry<wholeBody<ceilOf>, 1, 1>},
        {"ORA_SIGN", builtinEntry<signBody, 1, 1>},
        {"ORA_POWER", builtinEntry<powerBody, 2, 2>},
        {"ORA_GREATEST", builtinEntry<extremeBody<true>, 1, -1>},
        {"ORA_LEAST", builtinEntry<extremeBody<false>, 1, -1>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
