#include "db/sqlite/oracle/numbers/NumberStorage.h"

#include <cstring>

#include "db/sqlite/oracle/numbers/OraNumber.h"

namespace norva::db::sqlite {
namespace {

// Starts the BLOB of a long number; a picture or a file never starts so.
constexpr char kMarker[] = "\x01NUM:";
constexpr size_t kMarkerSize = sizeof(kMarker) - 1;

constexpr size_t kDoubleDigits = 15;
// A double holds 15 digits between about 1e-307 and 1e308; NUMBER stays
// well inside (1e-130 to 1e126).
enum class Form { Integer, Real, Long };

Form formOf(const Decimal& d) {
    const bool whole = static_cast<int>(d.digits.size()) <= d.pointPos;
    if (d.isZero() || (whole && d.pointPos <= 18)) return Form::Integer;
    return d.digits.size() <= kDoubleDigits ? Form::Real : Form::Long;
}

int64_t toInt64(const Decimal& d) {
    // At most 18 digits: no overflow.
    int64_t v = 0;
    for (char c : d.integerDigits()) v = v * 10 + (c - '0');
    return d.negative ? -v : v;
}

std::string longBlob(const Decimal& d) { return kMarker + decimalToText(d); }

}  // namespace

void resultDecimal(sqlite3_context* ctx, const Decimal& value) {
    switch (formOf(value)) {
        case Form::Integer: return sqlite3_result_int64(ctx, toInt64(value));
        case Form::Real: return sqlite3_result_double(ctx, value.toDouble());
        case Form::Long: {
            const std::string blob = longBlob(value);
            return sqlite3_result_blob(ctx, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
        }
    }
}

void bindDecimal(sqlite3_stmt* stmt, int index, const Decimal& value) {
    switch (formOf(value)) {
        case Form::Integer: sqlite3_bind_int64(stmt, index, toInt64(value)); return;
        case Form::Real: sqlite3_bind_double(stmt, index, value.toDouble()); return;
        case Form::Long: {
            const std::string blob = longBlob(value);
            sqlite3_bind_blob(stmt, index, blob.data(), static_cast<int>(blob.size()), SQLITE_TRANSIENT);
            return;
        }
    }
}

bool isLongNumber(sqlite3_value* value) {
    if (sqlite3_value_type(value) != SQLITE_BLOB) return false;
    const int size = sqlite3_value_bytes(value);
    return size > static_cast<int>(kMarkerSize) && std::memcmp(sqlite3_value_blob(value), kMarker, kMarkerSize) == 0;
}

std::optional<Decimal> storedDecimal(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER: return Decimal::fromInt64(sqlite3_value_int64(value));
        case SQLITE_FLOAT: return Decimal::fromDouble(sqlite3_value_double(value));
        case SQLITE_BLOB: {
            if (!isLongNumber(value)) return std::nullopt;
            const char* data = static_cast<const char*>(sqlite3_value_blob(value));
            return decimalFromText(std::string_view(data + kMarkerSize, sqlite3_value_bytes(value) - kMarkerSize));
        }
        default: return std::nullopt;
    }
}

}  // namespace norva::db::sqlite
