#include "db/NumberText.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace norva::db {

namespace {

template <typename... Args>
std::string toChars(double value, Args... args) {
    // A double in fixed notation has at most 309 integer digits; grow for the
    // rare caller asking for more than that.
    std::string buf(64, '\0');
    for (;;) {
        const auto res = std::to_chars(buf.data(), buf.data() + buf.size(), value, args...);
        if (res.ec == std::errc()) {
            buf.resize(static_cast<size_t>(res.ptr - buf.data()));
            return buf;
        }
        buf.resize(buf.size() * 4);
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The shape check from_chars leaves to us (it also takes "inf", "nan" and
// hexadecimal, and refuses a leading '+'). `magnitude` is the decimal exponent
// of the first non-zero digit, enough to tell an overflow from an underflow
// when from_chars reports the value out of range.
bool hasDecimalShape(std::string_view s, long& magnitude) {
    size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    size_t digits = 0;
    long firstNonZero = 0;  // digits before the point, counted from the first non-zero one
    bool seenNonZero = false;
    for (; i < s.size() && isDigit(s[i]); ++i, ++digits) {
        seenNonZero |= s[i] != '0';
        if (seenNonZero) ++firstNonZero;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && isDigit(s[i]); ++i, ++digits) {
            if (!seenNonZero && s[i] == '0') --firstNonZero;
            seenNonZero |= s[i] != '0';
        }
    }
    if (digits == 0) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        const size_t start = i;
        for (; i < s.size() && isDigit(s[i]); ++i)
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
        if (i == start) return false;
        if (negative) exponent = -exponent;
    }
    magnitude = firstNonZero + exponent;
    return i == s.size();
}

}  // namespace

std::string formatGeneral(double value, int significant) {
    return toChars(value, std::chars_format::general, significant);
}

std::string formatFixed(double value, int decimals) { return toChars(value, std::chars_format::fixed, decimals); }

std::string formatScientific(double value, int decimals) {
    return toChars(value, std::chars_format::scientific, decimals);
}

ParsedNumber parseDecimalPoint(std::string_view text, double& out) {
    long magnitude = 0;
    if (!hasDecimalShape(text, magnitude)) return ParsedNumber::NotANumber;
    const bool negative = text.front() == '-';
    if (text.front() == '+') text.remove_prefix(1);
    double value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    if (res.ec == std::errc::result_out_of_range) {
        if (magnitude > 0) return ParsedNumber::Overflow;
        out = negative ? -0.0 : 0.0;  // too small for a double
        return ParsedNumber::Ok;
    }
    if (res.ec != std::errc() || res.ptr != text.data() + text.size()) return ParsedNumber::NotANumber;
    if (!std::isfinite(value)) return ParsedNumber::Overflow;
    out = value;
    return ParsedNumber::Ok;
}

}  // namespace norva::db
