#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "db/DateTime.h"

namespace norva::db {

// The kinds of value a Variant carries. They are kept distinct (rather than
// folded into "integer" and "text") because the keyed-list insert accepts some
// kinds and refuses others by kind alone.
enum class VarKind {
    Empty,
    Null,
    SmallInt,  // 16-bit signed
    Integer,   // 32-bit signed
    Byte,      // 8-bit unsigned
    Single,
    Double,
    Currency,  // fixed point, four decimals
    DateTime,
    AnsiString,     // 8-bit character string
    UnicodeString,  // UTF-16 string
    Boolean,
    Int64,
    ShortInt,  // 8-bit signed
    Word,      // 16-bit unsigned
    LongWord,  // 32-bit unsigned
    UInt64,
    OleStr,
    Array,
    Object,
};

class Variant {
public:
    Variant() = default;  // Empty

    static Variant null();
    static Variant fromSmallInt(int16_t v);
    static Variant fromInteger(int32_t v);
    static Variant fromByte(uint8_t v);
    static Variant fromShortInt(int8_t v);
    static Variant fromWord(uint16_t v);
    static Variant fromLongWord(uint32_t v);
    static Variant fromInt64(int64_t v);
    static Variant fromUInt64(uint64_t v);
    static Variant fromSingle(float v);
    static Variant fromDouble(double v);
    // Currency as its scaled value: 12.3456 is 123456.
    static Variant fromCurrencyScaled(int64_t scaled);
    static Variant fromDateTime(DateTime v);
    static Variant fromBoolean(bool v);
    // Text is held as UTF-8 whatever its kind; the kind records what the
    // caller said it was.
    static Variant fromAnsiString(std::string v);
    static Variant fromUnicodeString(std::string utf8);
    static Variant fromOleStr(std::string utf8);
    static Variant arrayMarker();
    static Variant objectMarker();

    VarKind kind() const { return kind_; }
    bool isNull() const { return kind_ == VarKind::Null; }
    bool isEmpty() const { return kind_ == VarKind::Empty; }
    bool isNullOrEmpty() const { return isNull() || isEmpty(); }
    bool isText() const;
    bool isNumber() const;  // any integer, float or currency kind

    // Conversions; they throw std::invalid_argument when the value cannot be
    // read as the requested kind (text that is not a number, and so on).
    // Null and empty read as "", 0, day 0 and false. Text reads numbers with
    // '.' decimals and dates as "dd/mm/yyyy[ hh:mm[:ss]]"; fractions become
    // integers rounding half to even.
    std::string asString() const;  // "" for null/empty; numbers with '.' decimals
    double asDouble() const;
    int64_t asInt64() const;
    DateTime asDateTime() const;
    bool asBoolean() const;
    int64_t currencyScaled() const;

    friend bool operator==(const Variant& a, const Variant& b);

private:
    VarKind kind_ = VarKind::Empty;
    std::variant<std::monostate, int64_t, uint64_t, double, std::string, DateTime, bool> v_;
};

}  // namespace norva::db
