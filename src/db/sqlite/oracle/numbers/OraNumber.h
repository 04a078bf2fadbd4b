#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "db/sqlite/oracle/numbers/OraDecimal.h"

namespace norva::db::sqlite {

// Oracle NUMBER arithmetic on exact decimals. Every result is kept to
// NUMBER's precision (see toResultPrecision), so 0.1 + 0.2 is 0.3 and 1/3
// has the forty threes Oracle prints.
Decimal numberAdd(const Decimal& a, const Decimal& b);
Decimal numberSubtract(const Decimal& a, const Decimal& b);
Decimal numberMultiply(const Decimal& a, const Decimal& b);
Decimal numberDivide(const Decimal& a, const Decimal& b);  // ORA-01476 for a zero divisor
// The same for two 64-bit integers, without the general arithmetic: the
// quotient of COUNTs and other whole values is common and must stay cheap.
Decimal integerDivide(int64_t a, int64_t b);  // ORA-01476 for b = 0
// MOD as Oracle defines it: a - b * TRUNC(a / b), b = 0 gives a.
Decimal numberModulo(const Decimal& a, const Decimal& b);
// A whole exponent of up to four digits is computed exactly; any other as
// e^(exponent * ln base) in ninety digits, then rounded to NUMBER's. A
// negative base needs a whole exponent (ORA-01428); 0 to a negative power is
// ORA-01476.
Decimal numberPower(const Decimal& base, const Decimal& exponent);
// SQRT, LN, LOG(base, n) and EXP to NUMBER's precision, computed in ninety
// digits. An argument outside the function's domain is ORA-01428: a negative
// SQRT, LN of zero or less, LOG to a base of zero or less or of one.
Decimal numberSqrt(const Decimal& n);
Decimal numberLn(const Decimal& n);
Decimal numberLog(const Decimal& base, const Decimal& n);
Decimal numberExp(const Decimal& n);  // ORA-01426 past NUMBER's range

// -1, 0 or 1.
int compareNumbers(const Decimal& a, const Decimal& b);

// NUMBER holds twenty base-100 digits: 40 significant decimal digits when
// the first pair is full (0.33..., 12.3...), 39 when it holds one digit
// (3.33...). Magnitudes from 1e126 up raise ORA-01426; below 1e-130 they
// become zero.
Decimal toResultPrecision(Decimal d);
// A number written as text or as a literal keeps 38 significant digits.
Decimal toInputPrecision(Decimal d);

// "[-]digits[.digits][e[+-]digits]" with '.' for the point, as SQL literals
// and the canonical texts are written; nullopt when it is not a number. The
// value is exact (no precision applied).
std::optional<Decimal> decimalFromText(std::string_view text);
// The same value as such text ("-0.5", "12345678901234567890", and
// "0.1e131" for magnitudes beyond 60 digits either side of the point).
std::string decimalToText(const Decimal& d);

}  // namespace norva::db::sqlite
