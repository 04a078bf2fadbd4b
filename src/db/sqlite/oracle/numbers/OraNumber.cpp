#include "db/sqlite/oracle/numbers/OraNumber.h"

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <cmath>

#include "db/sqlite/oracle/OraError.h"

namespace norva::db::sqlite {
namespace {

// Ninety digits hold the exact sum, difference and product of two values of
// forty digits; a quotient is rounded once more to NUMBER's precision.
using Exact = boost::multiprecision::number<boost::multiprecision::cpp_dec_float<90>, boost::multiprecision::et_off>;

// Oracle's range: 1e126 overflows, below 1e-130 is zero.
constexpr int kOverflowPointPos = 127;
constexpr int kUnderflowPointPos = -129;

Exact toExact(const Decimal& d) {
    if (d.isZero()) return Exact(0);
    return Exact((d.negative ? "-0." : "0.") + d.digits + "e" + std::to_string(d.pointPos));
}

Decimal fromExact(const Exact& x) {
    // "-d.ddd...e+XX"; the string is built by the library, not the locale.
    const auto parsed = decimalFromText(x.str(std::numeric_limits<Exact>::digits10, std::ios_base::scientific));
    return parsed ? *parsed : Decimal{};
}

Decimal roundedToSignificant(const Decimal& d, int significant) {
    if (d.isZero()) return d;
    return d.rounded(significant - d.pointPos);
}

Decimal checkedRange(Decimal d) {
    if (d.isZero()) return d;
    if (d.pointPos >= kOverflowPointPos) throwOra(1426, "numeric overflow");
    if (d.pointPos < kUnderflowPointPos) return Decimal{};
    return d;
}

bool isWhole(const Decimal& d) { return static_cast<int>(d.digits.size()) <= d.pointPos; }

}  // namespace

Decimal toResultPrecision(Decimal d) {
    if (d.isZero()) return d;
    // Base-100 digit pairs are aligned on the point: an even number of digits
    // before it (or a fraction starting with an even run of zeros) fills the
    // first pair.
    const bool fullFirstPair = ((d.pointPos % 2) + 2) % 2 == 0;
    d = roundedToSignificant(d, fullFirstPair ? 40 : 39);
    return checkedRange(std::move(d));
}

Decimal toInputPrecision(Decimal d) { return checkedRange(roundedToSignificant(d, 38)); }

Decimal numberAdd(const Decimal& a, const Decimal& b) { return toResultPrecision(fromExact(toExact(a) + toExact(b))); }

Decimal numberSubtract(const Decimal& a, const Decimal& b) {
    return toResultPrecision(fromExact(toExact(a) - toExact(b)));
}

Decimal numberMultiply(const Decimal& a, const Decimal& b) {
    return toResultPrecision(fromExact(toExact(a) * toExact(b)));
}

Decimal numberDivide(const Decimal& a, const Decimal& b) {
    if (b.isZero()) throwOra(1476, "divisor is equal to zero");
    return toResultPrecision(fromExact(toExact(a) / toExact(b)));
}

Decimal integerDivide(int64_t a, int64_t b) {
    if (b == 0) throwOra(1476, "divisor is equal to zero");
    const bool negative = (a < 0) != (b < 0);
    // Magnitudes as unsigned, so INT64_MIN has one too.
    const uint64_t ua = a < 0 ? ~static_cast<uint64_t>(a) + 1 : static_cast<uint64_t>(a);
    const uint64_t ub = b < 0 ? ~static_cast<uint64_t>(b) + 1 : static_cast<uint64_t>(b);
    std::string digits = std::to_string(ua / ub);
    const int pointPos = static_cast<int>(digits.size());
    // One digit past NUMBER's 40 decides the rounding; r * 10 needs 68 bits.
    unsigned __int128 r = ua % ub;
    int significant = ua / ub == 0 ? 0 : pointPos;
    while (r != 0 && significant < 41) {
        r *= 10;
        const char digit = static_cast<char>('0' + static_cast<int>(r / ub));
        r %= ub;
        digits.push_back(digit);
        if (significant > 0 || digit != '0') ++significant;
    }
    return toResultPrecision(Decimal::fromParts(negative, std::move(digits), pointPos));
}

Decimal numberModulo(const Decimal& a, const Decimal& b) {
    if (b.isZero()) return a;
    const Exact x = toExact(a), y = toExact(b);
    return toResultPrecision(fromExact(x - y * boost::multiprecision::trunc(x / y)));
}

// e^y for a power or EXP, with NUMBER's range checked before the work: from
// about e^290.2 the result passes 1e126, below e^-299.4 it is under 1e-130.
Exact boundedExp(const Exact& y) {
    if (y > 291) throwOra(1426, "numeric overflow");
    if (y < -300) return Exact(0);
    return boost::multiprecision::exp(y);
}

Decimal numberPower(const Decimal& base, const Decimal& exponent) {
    if (isWhole(exponent) && exponent.pointPos <= 4) {
        long e = 0;
        for (char c : exponent.integerDigits()) e = e * 10 + (c - '0');
        if (exponent.negative) e = -e;
        // Beyond NUMBER's range the exact power would only grow: stop early.
        if (e > 0 && !base.isZero() && (base.pointPos - 1) * e >= kOverflowPointPos) throwOra(1426, "numeric overflow");
        if (e < 0 && base.isZero()) throwOra(1476, "divisor is equal to zero");
        return toResultPrecision(fromExact(boost::multiprecision::pow(toExact(base), static_cast<int>(e))));
    }
    // A fractional or very large exponent: |base|^e = e^(e ln |base|), the
    // sign of a negative base kept for a whole (odd) exponent.
    if (base.isZero()) {
        if (exponent.negative) throwOra(1476, "divisor is equal to zero");
        return Decimal{};
    }
    if (base.negative && !isWhole(exponent))
        throwOra(1428, "argument '" + decimalToText(exponent) + "' is out of range");
    Decimal magnitude = base;
    magnitude.negative = false;
    Decimal result =
        toResultPrecision(fromExact(boundedExp(toExact(exponent) * boost::multiprecision::log(toExact(magnitude)))));
    const bool odd = isWhole(exponent) && exponent.pointPos == static_cast<int>(exponent.digits.size()) &&
                     (exponent.digits.back() - '0') % 2 == 1;
    result.negative = base.negative && odd && !result.isZero();
    return result;
}

Decimal numberSqrt(const Decimal& n) {
    if (n.negative) throwOra(1428, "argument '" + decimalToText(n) + "' is out of range");
    return toResultPrecision(fromExact(boost::multiprecision::sqrt(toExact(n))));
}

Decimal numberLn(const Decimal& n) {
    if (n.negative || n.isZero()) throwOra(1428, "argument '" + decimalToText(n) + "' is out of range");
    return toResultPrecision(fromExact(boost::multiprecision::log(toExact(n))));
}

Decimal numberLog(const Decimal& base, const Decimal& n) {
    const Decimal one = Decimal::fromInt64(1);
    if (base.negative || base.isZero() || compareNumbers(base, one) == 0)
        throwOra(1428, "argument '" + decimalToText(base) + "' is out of range");
    if (n.negative || n.isZero()) throwOra(1428, "argument '" + decimalToText(n) + "' is out of range");
    return toResultPrecision(
        fromExact(boost::multiprecision::log(toExact(n)) / boost::multiprecision::log(toExact(base))));
}

Decimal numberExp(const Decimal& n) { return toResultPrecision(fromExact(boundedExp(toExact(n)))); }

int compareNumbers(const Decimal& a, const Decimal& b) {
    const int signA = a.isZero() ? 0 : (a.negative ? -1 : 1);
    const int signB = b.isZero() ? 0 : (b.negative ? -1 : 1);
    if (signA != signB) return signA < signB ? -1 : 1;
    if (signA == 0) return 0;
    int magnitude = 0;  // of |a| against |b|
    if (a.pointPos != b.pointPos)
        magnitude = a.pointPos < b.pointPos ? -1 : 1;
    else if (a.digits != b.digits)
        magnitude = a.digits < b.digits ? -1 : 1;
    return signA * magnitude;
}

std::optional<Decimal> decimalFromText(std::string_view s) {
    Decimal d;
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) d.negative = s[i++] == '-';
    int before = 0, after = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++before) d.digits.push_back(s[i]);
    if (i < s.size() && s[i] == '.')
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++after) d.digits.push_back(s[i]);
    if (before + after == 0) return std::nullopt;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negativeExponent = s[i++] == '-';
        const size_t start = i;
        // Saturates: an exponent past any NUMBER only has to stay past it.
        for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);
        if (i == start) return std::nullopt;
        if (negativeExponent) exponent = -exponent;
    }
    if (i != s.size()) return std::nullopt;
    d.pointPos = before + static_cast<int>(exponent);
    return Decimal::fromParts(d.negative, d.digits, d.pointPos);
}

std::string decimalToText(const Decimal& d) {
    if (d.isZero()) return "0";
    std::string out = d.negative ? "-" : "";
    const int size = static_cast<int>(d.digits.size());
    if (d.pointPos > 60 || d.pointPos < -60) {
        return out + "0." + d.digits + "e" + std::to_string(d.pointPos);
    }
    if (d.pointPos <= 0) return out + "0." + std::string(-d.pointPos, '0') + d.digits;
    if (d.pointPos >= size) return out + d.digits + std::string(d.pointPos - size, '0');
    return out + d.digits.substr(0, d.pointPos) + "." + d.digits.substr(d.pointPos);
}

}  // namespace norva::db::sqlite
