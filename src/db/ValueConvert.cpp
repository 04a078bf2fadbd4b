/*
 * Turns a Variant into the kind a data type calls for, and puts two Variants in order whatever
 * their kinds. Conversion lets null and empty through first, then reads text through textToDouble
 * or toDateTime and other kinds through Variant's own conversions, with a range check for the
 * narrow integers. Comparison tries the most exact reading first: text with text, whole with
 * whole, number with number, and text read as a number, before it falls back to string forms.
 * Neither path keeps state.
 */
#include "db/ValueConvert.h"

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

#include "db/FormatSettings.h"
#include "db/TextUtil.h"

namespace norva::db {

namespace {

// Text in a number column may come from the user (decimal comma) or from a
// program (decimal point); accept both readings.
double textToDouble(const Variant& value) {
    double d;
    // The user's format goes first; when it does not match, asDouble tries the '.' reading and
    // throws std::invalid_argument if that fails too.
    if (tryParseNumber(value.asString(), d)) return d;
    return value.asDouble();
}

int64_t toWhole(const Variant& value) {
    // nearbyint rounds halves to even in the default rounding mode, which matches what asInt64
    // does for the other kinds.
    if (value.isText()) return int64_t(std::nearbyint(textToDouble(value)));
    return value.asInt64();
}

// The bounds are compared as int64_t, before narrowing, so a value cannot wrap into range: 300 for
// Byte throws instead of becoming 44.
template <typename T>
T checkedRange(int64_t v, const char* what) {
    if (v < int64_t(std::numeric_limits<T>::min()) || v > int64_t(std::numeric_limits<T>::max()))
        throw std::invalid_argument("Value " + std::to_string(v) + " is out of range for " + what);
    return T(v);
}

// Numbers are taken as a day count by asDateTime, while a Boolean makes it throw. Text must parse
// as a date; text such as "45000" is not retried as a day count.
DateTime toDateTime(const Variant& value) {
    if (value.isText()) {
        DateTime dt;
        if (DateTime::parseDateText(value.asString(), dt)) return dt;
        throw std::invalid_argument("'" + value.asString() + "' is not a valid date");
    }
    return value.asDateTime();
}

Variant toDecimal(const Variant& value, int precision, int scale) {
    // Narrow decimals fit the four-decimal fixed point exactly; wider ones
    // are carried as doubles.
    const double d = value.isText() ? textToDouble(value) : value.asDouble();
    // Fourteen digits times 10000 stay below 10^18, inside int64_t. With scale 3, 12.345 is stored
    // as 123450.
    if (scale <= 4 && precision <= 14) return Variant::fromCurrencyScaled(std::llround(d * 10000.0));
    return Variant::fromDouble(d);
}

}  // namespace

Variant convertToType(const Variant& value, DataType type, int precision, int scale) {
    // This must come before the switch: the conversions below would turn null into 0, "" or day 0.
    if (value.isNullOrEmpty()) return value;
    switch (type) {
        case DataType::Boolean: return Variant::fromBoolean(value.asBoolean());
        case DataType::SByte: return Variant::fromShortInt(checkedRange<int8_t>(toWhole(value), "SByte"));
        case DataType::Int16: return Variant::fromSmallInt(checkedRange<int16_t>(toWhole(value), "Int16"));
        case DataType::Int32: return Variant::fromInteger(checkedRange<int32_t>(toWhole(value), "Int32"));
        case DataType::Int64: return Variant::fromInt64(toWhole(value));
        case DataType::Byte: return Variant::fromByte(checkedRange<uint8_t>(toWhole(value), "Byte"));
        case DataType::Single:
            return Variant::fromSingle(float(value.isText() ? textToDouble(value) : value.asDouble()));
        case DataType::Double:
        case DataType::FmtBCD: return Variant::fromDouble(value.isText() ? textToDouble(value) : value.asDouble());
        case DataType::Currency:
            // Non-text goes to currencyScaled, which returns an existing Currency unchanged and
            // scales integers without passing through double.
            return Variant::fromCurrencyScaled(value.isText() ? std::llround(textToDouble(value) * 10000.0)
                                                              : value.currencyScaled());
        case DataType::BCD: return toDecimal(value, precision, scale);
        // A Date drops the time of day; the DateTime cases below keep it.
        case DataType::Date: return Variant::fromDateTime(toDateTime(value).datePart());
        case DataType::DateTime:
        case DataType::DateTimeStamp: return Variant::fromDateTime(toDateTime(value));
        case DataType::AnsiString:
        case DataType::Blob:
            // The kind has to match exactly, so an OleStr is rebuilt with the new kind although
            // its text stays the same.
            return value.kind() == VarKind::AnsiString ? value : Variant::fromAnsiString(value.asString());
        case DataType::WideString:
            return value.kind() == VarKind::UnicodeString ? value : Variant::fromUnicodeString(value.asString());
        case DataType::Unknown: return value;
    }
    return value;
}

namespace {

// NaN is neither below nor above zero and so gives 0.
int sign(double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

template <typename T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int compareText(const std::string& a, const std::string& b, bool caseInsensitive) {
    if (caseInsensitive) return threeWay(foldCase(a), foldCase(b));
    return threeWay(a, b);
}

bool isNumeric(const Variant& v) {
    return v.isNumber() || v.kind() == VarKind::Boolean || v.kind() == VarKind::DateTime;
}

// Boolean and DateTime count as numeric but not as whole, so they are compared through double.
bool isWholeKind(const Variant& v) {
    return v.isNumber() && v.kind() != VarKind::Single && v.kind() != VarKind::Double && v.kind() != VarKind::Currency;
}

// The value in out is meaningful only when this returns true. Only std::invalid_argument is
// caught, as that is how asDouble reports unreadable text.
bool readsAsNumber(const Variant& text, double& out) {
    if (tryParseNumber(text.asString(), out)) return true;
    try {
        out = text.asDouble();
        return true;
    } catch (const std::invalid_argument&) {
        return false;
    }
}

}  // namespace

int compareValues(const Variant& a, const Variant& b, bool caseInsensitive) {
    const bool aNull = a.isNullOrEmpty(), bNull = b.isNullOrEmpty();
    // Null and empty are equal to each other and sort before everything else.
    if (aNull || bNull) return aNull == bNull ? 0 : (aNull ? -1 : 1);
    if (a.isText() && b.isText()) return compareText(a.asString(), b.asString(), caseInsensitive);
    if (isWholeKind(a) && isWholeKind(b)) {
        // Exact for 64-bit ids that a double would round.
        if (a.kind() != VarKind::UInt64 && b.kind() != VarKind::UInt64) return threeWay(a.asInt64(), b.asInt64());
    }
    if (isNumeric(a) && isNumeric(b)) return sign(a.asDouble() - b.asDouble());
    // A number against text: compare as numbers when the text reads as one.
    const Variant& text = a.isText() ? a : b;
    const Variant& other = a.isText() ? b : a;
    if (isNumeric(other)) {
        double parsed;
        if (readsAsNumber(text, parsed)) {
            const int order = sign(parsed - other.asDouble());
            // The order was worked out as text against number, so it is flipped when the text is
            // b. For a = 5 and b = "7", sign(7 - 5) is 1 and the result is -1.
            return a.isText() ? order : -order;
        }
    }
    // Reached when the text does not read as a number. Array and Object markers have no string
    // form, so asString throws for them.
    return compareText(a.asString(), b.asString(), caseInsensitive);
}

}  // namespace norva::db
