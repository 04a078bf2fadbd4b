/*
 * Carries values between the client's variants and SQLite, in both directions. bindTypesOf
 * describes the parameters for the translation, bindParams then fills the prepared statement, and
 * variantFromSqlite reads its columns back; resultFromVariant does the same for the result of an
 * SQL function. Throughout, an empty text counts as NULL, as in Oracle, and a date travels as a
 * number of days, so reading one back depends on the declared column type.
 */
#include "db/sqlite/engine/ValueBinding.h"

#include <cmath>
#include <limits>

#include "db/DbError.h"
#include "db/TextUtil.h"
#include "db/sqlite/oracle/OraError.h"
#include "db/sqlite/oracle/numbers/NumberStorage.h"
#include "db/sqlite/oracle/numbers/OraNumber.h"

namespace norva::db::sqlite {
namespace {

// SQLite has no date type of its own, so the column's declared type is what tells a day number
// from a plain number.
bool isDateType(DataType t) { return t == DataType::Date || t == DataType::DateTime || t == DataType::DateTimeStamp; }

// The fallback for a value that shows no type itself, such as a null. Blob and Unknown give no
// hint either and stay Unknown.
BindType fromDeclared(DataType t) {
    switch (t) {
        case DataType::Boolean:
        case DataType::SByte:
        case DataType::Int16:
        case DataType::Int32:
        case DataType::Int64:
        case DataType::Byte: return BindType::WholeNumber;
        case DataType::Single:
        case DataType::Double:
        case DataType::Currency:
        case DataType::BCD:
        case DataType::FmtBCD: return BindType::Number;
        case DataType::Date:
        case DataType::DateTime:
        case DataType::DateTimeStamp: return BindType::Date;
        case DataType::AnsiString:
        case DataType::WideString: return BindType::Text;
        case DataType::Blob:
        case DataType::Unknown: break;
    }
    return BindType::Unknown;
}

BindType fromValue(const Variant& v) {
    switch (v.kind()) {
        case VarKind::AnsiString:
        case VarKind::UnicodeString:
        case VarKind::OleStr: return BindType::Text;
        case VarKind::DateTime: return BindType::Date;
        case VarKind::Single:
        case VarKind::Double:
        case VarKind::Currency: return BindType::Number;
        case VarKind::Empty:
        case VarKind::Null:
        case VarKind::Array:
        case VarKind::Object: return BindType::Unknown;
        default: return BindType::WholeNumber;  // the integer kinds and Boolean
    }
}

}  // namespace

// The value's own kind wins over the declared type: a parameter declared Int32 but holding the
// text "12" is Text, while a null one declared Int32 is WholeNumber.
BindTypes bindTypesOf(const std::vector<Param>& params) {
    BindTypes types;
    for (const Param& p : params) {
        const BindType bound = fromValue(p.value);
        // Names are keyed in upper case because bind names ignore case, which is also how
        // bindParams matches them.
        types.emplace(toUpperAscii(p.name), bound != BindType::Unknown ? bound : fromDeclared(p.type));
    }
    return types;
}

// The index is 1-based, as SQLite counts parameters. An array, an object or a number that is not
// finite throws instead of being bound.
void bindVariant(sqlite3_stmt* stmt, int index, const Variant& value) {
    switch (value.kind()) {
        case VarKind::Empty:
        case VarKind::Null: sqlite3_bind_null(stmt, index); return;
        case VarKind::AnsiString:
        case VarKind::UnicodeString:
        case VarKind::OleStr: {
            const std::string text = value.asString();
            // Oracle treats an empty text as NULL; bound as '' it would fail an IS NULL test in
            // SQLite.
            if (text.empty()) {
                sqlite3_bind_null(stmt, index);
            } else {
                // SQLITE_TRANSIENT makes SQLite copy the bytes now, since text is gone at the end
                // of this block and the statement is stepped later.
                sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            }
            return;
        }
        case VarKind::DateTime: sqlite3_bind_double(stmt, index, value.asDateTime().days); return;
        case VarKind::Boolean: sqlite3_bind_int64(stmt, index, value.asBoolean() ? 1 : 0); return;
        case VarKind::Single:
        case VarKind::Double:
        case VarKind::Currency:
            // A double becomes the NUMBER of its 15 reliable digits, as stored
            // values are, so 0.1 + 0.2 computed by a client equals a stored 0.3.
            if (!std::isfinite(value.asDouble())) throwOra(1426, "numeric overflow");
            // Infinity and NaN were refused above because they have no decimal digits to keep.
            bindDecimal(stmt, index, Decimal::fromDouble(value.asDouble()));
            return;
        case VarKind::UInt64:
            // SQLite integers are signed 64-bit, so a very large unsigned value goes as the
            // nearest double: 18446744073709551615 is bound as 18446744073709551616.
            if (value.asDouble() > static_cast<double>(std::numeric_limits<int64_t>::max())) {
                sqlite3_bind_double(stmt, index, value.asDouble());
                return;
            }
            [[fallthrough]];
        case VarKind::SmallInt:
        case VarKind::Integer:
        case VarKind::Byte:
        case VarKind::Int64:
        case VarKind::ShortInt:
        case VarKind::Word:
        case VarKind::LongWord: sqlite3_bind_int64(stmt, index, value.asInt64()); return;
        case VarKind::Array:
        case VarKind::Object: break;
    }
    throw DbError(0, "a parameter holds a value the database cannot take (array or object)");
}

// The names stand in SQLite's parameter order, so names[0] fills parameter 1. Parameters the
// statement does not name are ignored, which lets runAtomically pass the full list to each piece
// of a translation. If two parameters share a name, the first is used.
void bindParams(sqlite3_stmt* stmt, const std::vector<std::string>& names, const std::vector<Param>& params) {
    for (size_t i = 0; i < names.size(); ++i) {
        const Param* found = nullptr;
        for (const Param& p : params) {
            if (equalsIgnoreCase(p.name, names[i])) {
                found = &p;
                break;
            }
        }
        // SQLite would quietly read an unbound parameter as NULL, so a missing one has to be
        // refused here.
        if (!found) throw DbError(1008, "not all variables bound");
        bindVariant(stmt, static_cast<int>(i + 1), found->value);
    }
}

Variant variantFromSqlite(sqlite3_value* value, DataType columnType) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            // A whole day number can arrive as an integer, for example from a column with NUMERIC
            // affinity, so dates are recognised here as well as among the floats.
            if (isDateType(columnType))
                return Variant::fromDateTime(DateTime{static_cast<double>(sqlite3_value_int64(value))});
            return Variant::fromInt64(sqlite3_value_int64(value));
        case SQLITE_FLOAT:
            if (isDateType(columnType)) return Variant::fromDateTime(DateTime{sqlite3_value_double(value)});
            return Variant::fromDouble(sqlite3_value_double(value));
        case SQLITE_BLOB:
            // Too long for a double: the exact digits, as TO_CHAR writes them with
            // '.' for the point, so no digit is lost on the way to the client.
            if (auto exact = isLongNumber(value) ? storedDecimal(value) : std::nullopt)
                return Variant::fromAnsiString(decimalToText(*exact));
            // A blob that is not a long number is handed over as its raw bytes, the same way as a
            // text.
            [[fallthrough]];
        case SQLITE_TEXT: {
            const int size = sqlite3_value_bytes(value);
            // Empty reads as null, matching how bindVariant writes it. This also keeps the null
            // pointer SQLite gives for an empty blob away from the string below.
            if (size == 0) return Variant::null();
            const char* data = static_cast<const char*>(sqlite3_value_blob(value));
            // Built from pointer and length, so a zero byte inside the data does not cut it short.
            return Variant::fromAnsiString(std::string(data, static_cast<size_t>(size)));
        }
        default: return Variant::null();
    }
}

// Differs from bindVariant: an array or object gives NULL instead of an error, and fractional
// kinds go out as plain doubles without the decimal step. Unsigned 64-bit values go out as doubles
// too, which hold whole numbers exactly up to 9007199254740992.
void resultFromVariant(sqlite3_context* ctx, const Variant& value) {
    switch (value.kind()) {
        case VarKind::Empty:
        case VarKind::Null:
        case VarKind::Array:
        case VarKind::Object: sqlite3_result_null(ctx); return;
        case VarKind::AnsiString:
        case VarKind::UnicodeString:
        case VarKind::OleStr: {
            const std::string text = value.asString();
            if (text.empty()) return sqlite3_result_null(ctx);
            // Copied at once for the same reason as in bindVariant: text does not outlive this
            // block.
            sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
            return;
        }
        case VarKind::DateTime: sqlite3_result_double(ctx, value.asDateTime().days); return;
        case VarKind::Boolean: sqlite3_result_int64(ctx, value.asBoolean() ? 1 : 0); return;
        case VarKind::Single:
        case VarKind::Double:
        case VarKind::Currency:
        case VarKind::UInt64: sqlite3_result_double(ctx, value.asDouble()); return;
        default: sqlite3_result_int64(ctx, value.asInt64()); return;
    }
}

}  // namespace norva::db::sqlite
