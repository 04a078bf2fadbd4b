#pragma once

#include <string>
#include <string_view>

namespace norva::db {

// Numbers to text and back with '.' for the decimal point, whatever locale the
// host process has switched the C library to. printf("%g") and strtod follow
// LC_NUMERIC, so under pt_BR.UTF-8 they write and expect ',' and silently stop
// at a '.'; these use std::to_chars / std::from_chars, which never look at it.

// As printf("%.*g"): at most `significant` digits, no trailing zeros.
std::string formatGeneral(double value, int significant);
// As printf("%.*f").
std::string formatFixed(double value, int decimals);
// As printf("%.*e"): one digit, the point, `decimals` digits, "e+XX".
std::string formatScientific(double value, int decimals);

enum class ParsedNumber { Ok, NotANumber, Overflow };

// Strict: the whole text is [+|-]digits[.digits][(e|E)[+|-]digits] with at
// least one digit before or after the point; no blanks, no group marks, no
// "inf" or "nan". A value too small for a double reads as zero; one too large
// is Overflow. `out` is set only on Ok.
ParsedNumber parseDecimalPoint(std::string_view text, double& out);

}  // namespace norva::db
