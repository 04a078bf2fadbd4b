#pragma once

#include <string_view>

namespace norva::db {

// Column and parameter types, named after the data-access layer the module was
// designed against, because the map rules and the field kinds are stated in
// these terms.
enum class DataType {
    Unknown,
    Boolean,
    SByte,  // signed 8-bit
    Int16,
    Int32,
    Int64,
    Byte,  // unsigned 8-bit
    Single,
    Double,
    Currency,
    BCD,     // decimal, up to 18 digits
    FmtBCD,  // wide decimal
    Date,
    DateTime,
    DateTimeStamp,
    AnsiString,
    WideString,
    Blob,
};

std::string_view dataTypeName(DataType type);

// The data-type map rules of the main connection: wide decimals with a
// fraction become doubles, narrow whole decimals become the smallest signed
// integer that holds them, date-times become timestamps. Anything no rule
// matches is returned unchanged.
DataType applyMapRules(DataType source, int precision, int scale);

}  // namespace norva::db
