#include "db/DataType.h"

namespace norva::db {

std::string_view dataTypeName(DataType type) {
    switch (type) {
        case DataType::Unknown: return "dtUnknown";
        case DataType::Boolean: return "dtBoolean";
        case DataType::SByte: return "dtSByte";
        case DataType::Int16: return "dtInt16";
        case DataType::Int32: return "dtInt32";
        case DataType::Int64: return "dtInt64";
        case DataType::Byte: return "dtByte";
        case DataType::Single: return "dtSingle";
        case DataType::Double: return "dtDouble";
        case DataType::Currency: return "dtCurrency";
        case DataType::BCD: return "dtBCD";
        case DataType::FmtBCD: return "dtFmtBCD";
        case DataType::Date: return "dtDate";
        case DataType::DateTime: return "dtDateTime";
        case DataType::DateTimeStamp: return "dtDateTimeStamp";
        case DataType::AnsiString: return "dtAnsiString";
        case DataType::WideString: return "dtWideString";
        case DataType::Blob: return "dtBlob";
    }
    return "dtUnknown";
}

namespace {

bool within(int value, int low, int high) { return value >= low && value <= high; }

}  // namespace

DataType applyMapRules(DataType source, int precision, int scale) {
    switch (source) {
        case DataType::FmtBCD:
            if (within(precision, 0, 38) && within(scale, 1, 38)) return DataType::Double;
            break;
        case DataType::BCD:
            if (scale != 0) break;
            if (within(precision, 0, 2)) return DataType::SByte;
            if (within(precision, 3, 4)) return DataType::Int16;
            if (within(precision, 5, 8)) return DataType::Int32;
            break;
        case DataType::DateTime: return DataType::DateTimeStamp;
        default: break;
    }
    return source;
}

}  // namespace norva::db
