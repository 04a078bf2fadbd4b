#include "db/sqlite/oracle/BuiltinCall.h"

#include <cmath>

#include "db/sqlite/oracle/numbers/NumberStorage.h"
#include "db/sqlite/oracle/dates/OraCalendar.h"
#include "db/sqlite/oracle/formats/OraDateFormat.h"
#include "db/sqlite/oracle/OraError.h"

namespace norva::db::sqlite {
namespace {

// Beyond 2^53 a double no longer holds every whole number, so such values
// stay REAL rather than pretending to an exactness they lack.
constexpr double kExactLimit = 9007199254740992.0;

}  // namespace

BuiltinCall::BuiltinCall(sqlite3_context* ctx, int argc, sqlite3_value** argv)
    : ctx_(ctx), argc_(argc), argv_(argv), state_(static_cast<SessionState*>(sqlite3_user_data(ctx))) {}

bool BuiltinCall::isNull(int i) const {
    if (i >= argc_) return true;
    switch (sqlite3_value_type(argv_[i])) {
        case SQLITE_NULL: return true;
        case SQLITE_TEXT:
        case SQLITE_BLOB: return sqlite3_value_bytes(argv_[i]) == 0;
        default: return false;
    }
}

bool BuiltinCall::anyNull() const {
    for (int i = 0; i < argc_; ++i)
        if (isNull(i)) return true;
    return false;
}

bool BuiltinCall::isText(int i) const {
    const int type = sqlite3_value_type(argv_[i]);
    return type == SQLITE_TEXT || (type == SQLITE_BLOB && !isLongNumber(argv_[i]));
}

std::string BuiltinCall::text(int i) const {
    if (isNull(i)) return "";
    if (!isText(i)) return numberToText(decimal(i), numericChars());
    const char* data = static_cast<const char*>(sqlite3_value_blob(argv_[i]));
    return std::string(data, static_cast<size_t>(sqlite3_value_bytes(argv_[i])));
}

double BuiltinCall::number(int i) const {
    if (isText(i) || isLongNumber(argv_[i])) return decimal(i).toDouble();
    return sqlite3_value_double(argv_[i]);
}

std::optional<int64_t> BuiltinCall::exactInteger(int i) const {
    if (sqlite3_value_type(argv_[i]) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_value_int64(argv_[i]);
}

Decimal BuiltinCall::decimal(int i) const {
    if (isText(i)) {
        // Blanks alone are not NULL in Oracle, and they are not a number either.
        const auto value = parseDecimal(text(i), numericChars());
        if (!value) throwOra(1722, "invalid number");
        return *value;
    }
    if (auto stored = storedDecimal(argv_[i])) return *stored;
    return Decimal{};  // NULL
}

double BuiltinCall::date(int i) const {
    if (!isText(i)) return sqlite3_value_double(argv_[i]);
    const double now = localNowDays() + state_->clockOffsetDays;
    const auto days = parseDate(text(i), state_->dateFormat, now);
    if (!days) throwOra(1840, "input value not long enough for date format");
    return *days;
}

int64_t BuiltinCall::integer(int i) const {
    if (auto exact = exactInteger(i)) return *exact;
    const double v = std::trunc(number(i));
    if (!(std::fabs(v) < kExactLimit)) throwOra(1426, "numeric overflow");
    return static_cast<int64_t>(v);
}

void BuiltinCall::setNull() { sqlite3_result_null(ctx_); }

void BuiltinCall::setText(const std::string& value) {
    if (value.empty()) return setNull();
    sqlite3_result_text(ctx_, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

void BuiltinCall::setNumber(double value) {
    if (!std::isfinite(value)) throwOra(1426, "numeric overflow");
    if (value == std::trunc(value) && std::fabs(value) < kExactLimit)
        return sqlite3_result_int64(ctx_, static_cast<int64_t>(value));
    // The decimal of its 15 reliable digits, as every stored number is, so
    // that it equals the literal it prints as.
    resultDecimal(ctx_, Decimal::fromDouble(value));
}

void BuiltinCall::setDecimal(const Decimal& value) { resultDecimal(ctx_, value); }

void BuiltinCall::setInteger(int64_t value) { sqlite3_result_int64(ctx_, value); }

void BuiltinCall::setDate(double days) { sqlite3_result_double(ctx_, days); }

void BuiltinCall::setValue(sqlite3_value* value) { sqlite3_result_value(ctx_, value); }

void BuiltinCall::setBlob(const std::string& bytes) {
    sqlite3_result_blob(ctx_, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

}  // namespace norva::db::sqlite

#include <exception>
#include <new>

namespace norva::db::sqlite {

void runBuiltin(sqlite3_context* ctx, int argc, sqlite3_value** argv, int minArgs, int maxArgs, BuiltinBody body) {
    try {
        if (argc < minArgs || (maxArgs >= 0 && argc > maxArgs)) throwOra(909, "invalid number of arguments");
        BuiltinCall call(ctx, argc, argv);
        body(call);
    } catch (const DbError& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    } catch (const std::bad_alloc&) {
        sqlite3_result_error_nomem(ctx);
    } catch (const std::exception& e) {
        sqlite3_result_error(ctx, e.what(), -1);
    }
}

}  // namespace norva::db::sqlite
