/*
 * Holds one tagged value and converts it on request. Each factory sets the kind together with the
 * matching alternative of v_, and each conversion picks the alternative to read from the kind, so
 * the two must stay in step. Several kinds share storage: integers other than UInt64, and scaled
 * Currency, sit in int64_t, while Single sits in double. Conversions without a direct route go
 * through asDouble, and unreadable values end in cannotConvert.
 */
#include "db/Variant.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "db/NumberText.h"
#include "db/TextUtil.h"

namespace norva::db {

namespace {

constexpr int64_t kCurrencyScale = 10000;

// The message gives the kind as its position in VarKind, so an AnsiString that is not a number
// reports kind 9. Being noreturn lets callers end a switch case with it.
[[noreturn]] void cannotConvert(VarKind from, const char* to) {
    throw std::invalid_argument(std::string("Could not convert variant of kind ") + std::to_string(int(from)) +
                                " into " + to);
}

// UInt64 is included although it is stored as uint64_t, so a caller must deal with it before
// reading int64_t from v_.
bool isIntegerKind(VarKind k) {
    switch (k) {
        case VarKind::SmallInt:
        case VarKind::Integer:
        case VarKind::Byte:
        case VarKind::Int64:
        case VarKind::ShortInt:
        case VarKind::Word:
        case VarKind::LongWord:
        case VarKind::UInt64: return true;
        default: return false;
    }
}

// Fifteen significant digits, as the host writes floats; whole numbers have no ".0".
std::string formatDouble(double d) {
    std::string out = formatGeneral(d, 15);
    // A negative zero would otherwise show its sign.
    if (out == "-0") out = "0";
    return out;
}

std::string formatCurrency(int64_t scaled) {
    const bool negative = scaled < 0;
    // Negating as unsigned also works for the smallest int64_t, whose positive counterpart does
    // not fit in int64_t.
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(scaled) : uint64_t(scaled);
    std::string text = std::to_string(magnitude / kCurrencyScale);
    uint64_t fraction = magnitude % kCurrencyScale;
    if (fraction != 0) {
        // Adding 10000 and dropping the first digit keeps leading zeros. For 120050 the fraction
        // is 50, which becomes "10050", then "0050", then "005", giving "12.005". The trimming
        // loop stops in time because the fraction is not zero.
        std::string digits = std::to_string(fraction + kCurrencyScale).substr(1);
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return negative ? "-" + text : text;
}

// Succeeds only if the entire text is one integer that fits T. from_chars skips no spaces, so "
// 12" fails here and asInt64 then reads it through parseDouble, which trims.
template <typename T>
bool parseWhole(const std::string& text, T& out) {
    const char* end = text.data() + text.size();
    auto res = std::from_chars(text.data(), end, out);
    return res.ec == std::errc() && res.ptr == end && !text.empty();
}

bool parseDouble(const std::string& text, double& out) {
    std::string_view s = text;
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return parseDecimalPoint(s, out) == ParsedNumber::Ok;
}

}  // namespace

// v_ stays monostate, so two nulls compare equal under operator==, while null and Empty differ by
// kind.
Variant Variant::null() {
    Variant v;
    v.kind_ = VarKind::Null;
    return v;
}

// The store expression must produce the alternative that the conversions fetch for kind K; a
// mismatch would make std::get throw std::bad_variant_access.
#define NORVA_MAKE(fn, K, T, store) \
    Variant Variant::fn(T value) {  \
        Variant v;                  \
        v.kind_ = VarKind::K;       \
        v.v_ = store;               \
        return v;                   \
    }

// The cast selects the int64_t alternative that all integer kinds except UInt64 share.
NORVA_MAKE(fromSmallInt, SmallInt, int16_t, int64_t(value))
NORVA_MAKE(fromInteger, Integer, int32_t, int64_t(value))
NORVA_MAKE(fromByte, Byte, uint8_t, int64_t(value))
NORVA_MAKE(fromShortInt, ShortInt, int8_t, int64_t(value))
NORVA_MAKE(fromWord, Word, uint16_t, int64_t(value))
NORVA_MAKE(fromLongWord, LongWord, uint32_t, int64_t(value))
NORVA_MAKE(fromInt64, Int64, int64_t, value)
NORVA_MAKE(fromUInt64, UInt64, uint64_t, value)
NORVA_MAKE(fromSingle, Single, float, double(value))
NORVA_MAKE(fromDouble, Double, double, value)
NORVA_MAKE(fromCurrencyScaled, Currency, int64_t, value)
NORVA_MAKE(fromDateTime, DateTime, DateTime, value)
NORVA_MAKE(fromBoolean, Boolean, bool, value)
NORVA_MAKE(fromAnsiString, AnsiString, std::string, std::move(value))
NORVA_MAKE(fromUnicodeString, UnicodeString, std::string, std::move(value))
NORVA_MAKE(fromOleStr, OleStr, std::string, std::move(value))

#undef NORVA_MAKE

Variant Variant::arrayMarker() {
    // Only the kind is recorded; no elements are carried, and asString and asDouble throw for it.
    Variant v;
    v.kind_ = VarKind::Array;
    return v;
}

Variant Variant::objectMarker() {
    Variant v;
    v.kind_ = VarKind::Object;
    return v;
}

bool Variant::isText() const {
    return kind_ == VarKind::AnsiString || kind_ == VarKind::UnicodeString || kind_ == VarKind::OleStr;
}

// Boolean and DateTime are not numbers here, even though asDouble can read both.
bool Variant::isNumber() const {
    return isIntegerKind(kind_) || kind_ == VarKind::Single || kind_ == VarKind::Double || kind_ == VarKind::Currency;
}

std::string Variant::asString() const {
    switch (kind_) {
        case VarKind::Empty:
        case VarKind::Null: return {};
        case VarKind::UInt64: return std::to_string(std::get<uint64_t>(v_));
        case VarKind::Single:
        case VarKind::Double: return formatDouble(std::get<double>(v_));
        case VarKind::Currency: return formatCurrency(std::get<int64_t>(v_));
        case VarKind::DateTime: {
            const DateTime dt = std::get<DateTime>(v_);
            // A value exactly at midnight is written as a date alone, without a time.
            return dt == dt.datePart() ? dt.toDateText() : dt.toDateTimeText();
        }
        case VarKind::Boolean: return std::get<bool>(v_) ? "True" : "False";
        case VarKind::AnsiString:
        case VarKind::UnicodeString:
        case VarKind::OleStr: return std::get<std::string>(v_);
        case VarKind::Array:
        case VarKind::Object: cannotConvert(kind_, "string");
        // Only the integer kinds stored as int64_t are left at this point.
        default: return std::to_string(std::get<int64_t>(v_));
    }
}

double Variant::asDouble() const {
    switch (kind_) {
        case VarKind::Empty:
        case VarKind::Null: return 0.0;
        case VarKind::UInt64: return double(std::get<uint64_t>(v_));
        case VarKind::Single:
        case VarKind::Double: return std::get<double>(v_);
        case VarKind::Currency: return double(std::get<int64_t>(v_)) / double(kCurrencyScale);
        // A date reads as its day count, which is what lets compareValues order dates by
        // subtraction.
        case VarKind::DateTime: return std::get<DateTime>(v_).days;
        case VarKind::Boolean: return std::get<bool>(v_) ? 1.0 : 0.0;
        case VarKind::AnsiString:
        case VarKind::UnicodeString:
        case VarKind::OleStr: {
            double d;
            if (!parseDouble(std::get<std::string>(v_), d)) cannotConvert(kind_, "double");
            return d;
        }
        case VarKind::Array:
        case VarKind::Object: cannotConvert(kind_, "double");
        default: return double(std::get<int64_t>(v_));
    }
}

int64_t Variant::asInt64() const {
    if (kind_ == VarKind::UInt64) return int64_t(std::get<uint64_t>(v_));
    if (isIntegerKind(kind_)) return std::get<int64_t>(v_);
    if (isText()) {
        int64_t whole;
        // Whole text is parsed directly so that long ids keep every digit: "9007199254740993"
        // would lose its last digit in a double.
        if (parseWhole(std::get<std::string>(v_), whole)) return whole;
    }
    // Fractions round half to even, as the host's own conversions do.
    const double d = asDouble();
    // The limit lies just under 2^63, about 9.22e18, so the cast below cannot overflow. NaN and
    // infinities are refused as well. Within range, 2.5 gives 2 and 3.5 gives 4.
    if (!std::isfinite(d) || std::fabs(d) > 9.2e18) cannotConvert(kind_, "integer");
    return int64_t(std::nearbyint(d));
}

DateTime Variant::asDateTime() const {
    if (kind_ == VarKind::DateTime) return std::get<DateTime>(v_);
    if (isText()) {
        DateTime dt;
        if (DateTime::parseDateText(std::get<std::string>(v_), dt)) return dt;
        cannotConvert(kind_, "date-time");
    }
    // Without this check true would become day 1, since asDouble reads it as 1.0.
    if (kind_ == VarKind::Boolean) cannotConvert(kind_, "date-time");
    return DateTime{asDouble()};
}

bool Variant::asBoolean() const {
    if (kind_ == VarKind::Boolean) return std::get<bool>(v_);
    if (isText()) {
        const std::string& s = std::get<std::string>(v_);
        if (equalsIgnoreCase(s, "true")) return true;
        if (equalsIgnoreCase(s, "false")) return false;
    }
    // Other text has to be a number: "0" is false, "2" is true, and "yes" throws.
    return asDouble() != 0.0;
}

int64_t Variant::currencyScaled() const {
    if (kind_ == VarKind::Currency) return std::get<int64_t>(v_);
    // Integers are scaled in integer arithmetic, so large amounts are not rounded by a double.
    if (isIntegerKind(kind_)) return asInt64() * kCurrencyScale;
    // llround sends halves away from zero, unlike asInt64, which rounds them to even.
    return std::llround(asDouble() * double(kCurrencyScale));
}

// Kind counts as well as content: an Integer 1 and an Int64 1 are unequal here, although
// compareValues returns 0 for them.
bool operator==(const Variant& a, const Variant& b) { return a.kind_ == b.kind_ && a.v_ == b.v_; }

}  // namespace norva::db
