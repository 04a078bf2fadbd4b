#pragma once

#include <cstdint>
#include <string>

namespace norva::db::sqlite {

// A number as decimal digits, so rounding and formatting follow Oracle's
// decimal NUMBER rather than binary floating point: ROUND(2.675, 2) is 2.68
// because the value was written 2.675, not 2.67499999... .
// value = (negative ? -1 : 1) * 0.d1d2d3... * 10^pointPos
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros; empty for zero
    int pointPos = 0;    // how many digits stand before the decimal point

    // 15 significant digits: what a double holds reliably, and the precision
    // at which sums like 0.1 + 0.2 read back as the decimal the user wrote.
    static Decimal fromDouble(double value);
    static Decimal fromInt64(int64_t value);
    // Digits as read (leading and trailing zeros allowed), normalized.
    static Decimal fromParts(bool negative, std::string digits, int pointPos);

    bool isZero() const { return digits.empty(); }
    // Keeps `places` digits after the point (negative: rounds to tens,
    // hundreds...); halves round away from zero, as Oracle does.
    Decimal rounded(int places) const;
    Decimal truncated(int places) const;
    // Digits before the point ("" when the integer part is zero) and after it
    // (exactly `places` digits, zero-padded; the value must already be
    // rounded to at most `places`).
    std::string integerDigits() const;
    std::string fractionDigits(int places) const;
    double toDouble() const;

private:
    void normalize();
};

}  // namespace norva::db::sqlite
