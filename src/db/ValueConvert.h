#pragma once

#include "db/DataType.h"
#include "db/Variant.h"

namespace norva::db {

// Converts a value to the kind a field of this type holds: a BCD column of
// precision 6 read as Int64 becomes Integer, text becomes a number, and so on.
// Null and empty stay as they are. Throws std::invalid_argument when the value
// cannot be read as the type (text that is not a number).
Variant convertToType(const Variant& value, DataType type, int precision, int scale);

// Orders values for sorting and matching: null (and empty) first, numbers by
// value whatever their kind, dates by time, texts byte by byte (letter case
// ignored when asked), and mixed kinds through their common reading.
int compareValues(const Variant& a, const Variant& b, bool caseInsensitive = false);

}  // namespace norva::db
