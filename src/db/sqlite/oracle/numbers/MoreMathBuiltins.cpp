// REMAINDER, BITAND, NANVL, SINH, COSH, TANH and WIDTH_BUCKET as SQLite
// functions, in NUMBER's decimal precision where Oracle keeps it.
#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/numbers/OraNumber.h"

namespace norva::db::sqlite {
namespace {

const Decimal kOne = Decimal::fromInt64(1);
const Decimal kTwo = Decimal::fromInt64(2);

Decimal negated(Decimal d) {
    if (!d.isZero()) d.negative = !d.negative;
    return d;
}

// The integer nearest q, the even one of two equally near.
Decimal nearestEven(const Decimal& q) {
    const Decimal whole = q.truncated(0);
    const Decimal rest = numberSubtract(q, whole);
    const Decimal half = Decimal::fromParts(rest.negative, "5", 0);
    if (compareNumbers(rest, half) != 0) return q.rounded(0);
    const bool odd = !whole.isZero() && numberModulo(whole, kTwo).isZero() == false;
    return odd ? numberAdd(whole, q.negative ? negated(kOne) : kOne) : whole;
}

// REMAINDER(n2, n1) = n2 - n1 * N, N the integer nearest n2 / n1 (ties to
// even); a zero n1 is ORA-01476 for NUMBER.
void remainderBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const Decimal n2 = c.decimal(0), n1 = c.decimal(1);
    const Decimal n = nearestEven(numberDivide(n2, n1));
    c.setDecimal(numberSubtract(n2, numberMultiply(n1, n)));
}

// BITAND of the two numbers truncated to integers, as Oracle does.
void bitandBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    c.setInteger(c.integer(0) & c.integer(1));
}

// NUMBER has no NaN, so NANVL gives its first argument.
void nanvlBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    c.setValue(c.raw(0));
}

// e^x past e^290 passes NUMBER's range; sinh and cosh do too, tanh is ±1.
bool huge(const Decimal& x) { return compareNumbers(x.negative ? negated(x) : x, Decimal::fromInt64(290)) > 0; }

void sinhBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const Decimal x = c.decimal(0);
    c.setDecimal(numberDivide(numberSubtract(numberExp(x), numberExp(negated(x))), kTwo));
}

void coshBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const Decimal x = c.decimal(0);
    c.setDecimal(numberDivide(numberAdd(numberExp(x), numberExp(negated(x))), kTwo));
}

void tanhBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const Decimal x = c.decimal(0);
    if (huge(x)) return c.setInteger(x.negative ? -1 : 1);
    const Decimal e2x = numberExp(numberMultiply(x, kTwo));
    c.setDecimal(numberDivide(numberSubtract(e2x, kOne), numberAdd(e2x, kOne)));
}

[[noreturn]] void badBucketArgument(int position) {
    throwOra(30494, "The argument [" + std::to_string(position) + "] of WIDTH_BUCKET function is NULL or invalid.");
}

// WIDTH_BUCKET(x, low, high, n): which of n equal buckets from low to high x
// falls in; 0 below low, n + 1 from high on (the other way round when high <
// low).
void widthBucketBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    for (int i = 1; i < 4; ++i)
        if (c.isNull(i)) badBucketArgument(i + 1);
    const Decimal x = c.decimal(0), low = c.decimal(1), high = c.decimal(2);
    const int64_t n = c.integer(3);
    if (n < 1) badBucketArgument(4);
    const int order = compareNumbers(high, low);
    if (order == 0) badBucketArgument(3);
    const bool up = order > 0;
    const int fromLow = compareNumbers(x, low) * (up ? 1 : -1);
    const int toHigh = compareNumbers(x, high) * (up ? 1 : -1);
    if (fromLow < 0) return c.setInteger(0);
    if (toHigh >= 0) return c.setInteger(n + 1);
    const Decimal share =
        numberDivide(numberMultiply(numberSubtract(x, low), Decimal::fromInt64(n)), numberSubtract(high, low));
    c.setDecimal(numberAdd(share.truncated(0), kOne));
}

}  // namespace

const std::vector<BuiltinSpec>& moreMathBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_REMAINDER", builtinEntry<remainderBody, 2, 2>},
        {"ORA_BITAND", builtinEntry<bitandBody, 2, 2>},
        {"ORA_NANVL", builtinEntry<nanvlBody, 2, 2>},
        {"ORA_SINH", builtinEntry<sinhBody, 1, 1>},
        {"ORA_COSH", builtinEntry<coshBody, 1, 1>},
        {"ORA_TANH", builtinEntry<tanhBody, 1, 1>},
        {"ORA_WIDTH_BUCKET", builtinEntry<widthBucketBody, 4, 4>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
