/*
 * Holds a number as a sign, a run of decimal digits and a point position, and converts, cuts,
 * rounds and prints it in that form. The factories fill the fields with raw digits and then run
 * normalize, as do the cutting and rounding steps, so zero has one form, with no digits. Places
 * count from the decimal point, and adding pointPos turns them into an index into the digits.
 */
#include "db/sqlite/oracle/numbers/OraDecimal.h"

#include <charconv>
#include <cmath>

#include "db/NumberText.h"

namespace norva::db::sqlite {

// Dropping a leading zero moves the point left by one, while a trailing zero can go without
// touching it: "0012300" with pointPos 4 becomes "123" with pointPos 2, still 12.3.
void Decimal::normalize() {
    size_t lead = 0;
    while (lead < digits.size() && digits[lead] == '0') ++lead;
    digits.erase(0, lead);
    pointPos -= static_cast<int>(lead);
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (digits.empty()) {
        negative = false;
        pointPos = 0;
    }
}

Decimal Decimal::fromDouble(double value) {
    Decimal d;
    if (value == 0 || !std::isfinite(value)) return d;
    // "-d.dddddddddddddde+XX"
    const std::string text = formatScientific(value, 14);
    size_t i = 0;
    if (text[i] == '-') {
        d.negative = true;
        ++i;
    }
    for (; i < text.size() && text[i] != 'e'; ++i)
        if (text[i] >= '0' && text[i] <= '9') d.digits.push_back(text[i]);
    int exponent = 0;
    if (i < text.size()) {
        const char* first = text.data() + i + 1;
        // from_chars accepts a minus sign but not a plus.
        if (*first == '+') ++first;
        std::from_chars(first, text.data() + text.size(), exponent);
    }
    // Scientific text has one digit before its point, the stored form none, hence the extra one:
    // 2.675 has exponent 0 and pointPos 1.
    d.pointPos = exponent + 1;
    d.normalize();
    return d;
}

Decimal Decimal::fromInt64(int64_t value) {
    Decimal d;
    d.negative = value < 0;
    // Negating as unsigned gives INT64_MIN its magnitude, which int64_t can't hold.
    uint64_t magnitude = d.negative ? (~static_cast<uint64_t>(value) + 1) : static_cast<uint64_t>(value);
    d.digits = std::to_string(magnitude);
    d.pointPos = static_cast<int>(d.digits.size());
    d.normalize();
    return d;
}

Decimal Decimal::fromParts(bool negative, std::string digits, int pointPos) {
    Decimal d;
    d.negative = negative;
    d.digits = std::move(digits);
    d.pointPos = pointPos;
    d.normalize();
    return d;
}

Decimal Decimal::truncated(int places) const {
    Decimal d = *this;
    int keep = pointPos + places;
    if (keep >= static_cast<int>(digits.size())) return d;
    if (keep <= 0) return Decimal{};
    d.digits.resize(keep);
    d.normalize();
    return d;
}

Decimal Decimal::rounded(int places) const {
    int keep = pointPos + places;
    if (keep >= static_cast<int>(digits.size())) return *this;
    // With keep at 0 the first digit still decides: 0.7 to 0 places becomes 1, while 0.07 has keep
    // -1 and is zero.
    if (keep < 0) return Decimal{};
    bool up = digits[keep] >= '5';
    Decimal d = *this;
    d.digits.resize(keep);
    if (up) {
        // The carry runs left through nines: 9.96 to one place keeps "99", turns it into "00",
        // then gains a leading 1 and a higher pointPos, giving 10.
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.pointPos;
        }
    }
    d.normalize();
    if (d.isZero()) d.negative = false;
    return d;
}

std::string Decimal::integerDigits() const {
    if (pointPos <= 0) return "";
    std::string out = digits.substr(0, std::min<size_t>(pointPos, digits.size()));
    // Restores the zeros normalize removed: 1200 is stored as "12" with pointPos 4.
    out.append(pointPos > static_cast<int>(out.size()) ? pointPos - out.size() : 0, '0');
    return out;
}

std::string Decimal::fractionDigits(int places) const {
    std::string out;
    for (int i = 0; i < places; ++i) {
        // Negative for zeros right after the point: 0.05 has pointPos -1, so i = 0 gives '0' and i
        // = 1 gives '5'.
        int index = pointPos + i;  // digit i after the point
        out.push_back(index >= 0 && index < static_cast<int>(digits.size()) ? digits[index] : '0');
    }
    return out;
}

double Decimal::toDouble() const {
    if (isZero()) return 0.0;
    std::string text = negative ? "-0." : "0.";
    text += digits;
    text += "e" + std::to_string(pointPos);
    double value = 0;
    // Digits and exponent come from a double or a parsed number, so the text is
    // always well formed; a value beyond a double's range becomes infinite,
    // which the caller reports as ORA-01426.
    if (parseDecimalPoint(text, value) == ParsedNumber::Overflow) return negative ? -HUGE_VAL : HUGE_VAL;
    return value;
}

}  // namespace norva::db::sqlite
