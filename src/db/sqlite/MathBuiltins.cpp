// SQRT, LN and EXP as SQLite functions. Arguments outside a function's domain are Oracle's ORA-01428.
#include <cmath>

#include "db/sqlite/BuiltinCall.h"

namespace norva::db::sqlite {
namespace {

[[noreturn]] void outOfRange(BuiltinCall& c) { throwOra(1428, "argument '" + c.text(0) + "' is out of range"); }

void sqrtBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const double v = c.number(0);
    if (v < 0) outOfRange(c);
    c.setNumber(Decimal::fromDouble(std::sqrt(v)).toDouble());
}

void lnBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    const double v = c.number(0);
    if (v <= 0) outOfRange(c);
    c.setNumber(Decimal::fromDouble(std::log(v)).toDouble());
}

void expBody(BuiltinCall& c) {
    if (c.isNull(0)) return c.setNull();
    c.setNumber(Decimal::fromDouble(std::exp(c.number(0))).toDouble());
}

}  // namespace

const std::vector<BuiltinSpec>& mathBuiltins() {
    static const std::vector<BuiltinSpec> specs = {
        {"ORA_SQRT", builtinEntry<sqrtBody, 1, 1>},
        {"ORA_LN", builtinEntry<lnBody, 1, 1>},
        {"ORA_EXP", builtinEntry<expBody, 1, 1>},
    };
    return specs;
}

}  // namespace norva::db::sqlite
