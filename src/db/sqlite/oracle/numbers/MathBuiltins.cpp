// SQRT, LN, LOG and EXP as SQLite functions, in NUMBER's decimal precision.
// Arguments outside a function's domain are Oracle's ORA-01428.
#include "db/sqlite/oracle/BuiltinCall.h"
#include "db/sqlite/oracle/numbers/OraNumber.h"

namespace norva::db::sqlite {
namespace {

[[noreturn]] void outOfRange(BuiltinCall& c, int i) { throwOra(1428, "argument '" + c.text(i) + "' is out of range"); }

bool positive(const Decimal& d) { return !d.negative && !d.isZero(); }

void sqrtBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const Decimal n = c.decimal(0);
    if (n.negative) outOfRange(c, 0);
    c.setDecimal(numberSqrt(n));
}

void lnBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const Decimal n = c.decimal(0);
    if (!positive(n)) outOfRange(c, 0);
    c.setDecimal(numberLn(n));
}

// LOG(base, n): the base must be positive and not 1, n positive.
void logBody(BuiltinCall& c) {
    if (c.anyNull()) return c.setNull();
    const Decimal base = c.decimal(0), n = c.decimal(1);
    if (!positive(base) || compareNumbers(base, Decimal::fromInt64(1)) == 0) outOfRange(c, 0);
    if (!positive(n)) outOfRange(c, 1);
    c.setDecimal(numberLog(base, n));
}

void expBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    c.setDecimal(numberExp(c.decimal(0)));
}

}  // namespace

const std::vector<BuiltinSpec>& mathBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_SQRT", builtinEntry<sqrtBody, 1, 1>},
        {"ORA_LN", builtinEntry<lnBody, 1, 1>},
        {"ORA_LOG", builtinEntry<logBody, 2, 2>},
        {"ORA_EXP", builtinEntry<expBody, 1, 1>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
