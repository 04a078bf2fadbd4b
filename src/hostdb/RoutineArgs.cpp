#include "hostdb/RoutineArgs.h"

#include <sqlite3.h>

#include <cmath>
#include <stdexcept>

#include "db/DbError.h"

namespace norva::hostdb::detail {
namespace {

const db::Variant* present(const std::vector<db::Variant>& args, size_t index) {
    if (index >= args.size() || args[index].isNullOrEmpty()) return nullptr;
    return &args[index];
}

[[noreturn]] void stepFailed(sqlite3_stmt* stmt) {
    throw db::DbError(
        604, std::string("error occurred at recursive SQL level 1: ") + sqlite3_errmsg(sqlite3_db_handle(stmt)));
}

}  // namespace

std::optional<double> numberArg(const std::vector<db::Variant>& args, size_t index) {
    const db::Variant* value = present(args, index);
    if (!value) return std::nullopt;
    if (value->kind() == db::VarKind::DateTime) return value->asDateTime().days;
    try {
        return value->asDouble();
    } catch (const std::exception&) {
        throw db::DbError(1722, "invalid number");
    }
}

std::optional<double> dateArg(const std::vector<db::Variant>& args, size_t index) {
    const db::Variant* value = present(args, index);
    if (!value) return std::nullopt;
    if (value->kind() == db::VarKind::DateTime) return value->asDateTime().days;
    if (value->isText()) {
        db::DateTime parsed;
        if (!db::DateTime::parseDateText(value->asString(), parsed))
            throw db::DbError(1858, "a non-numeric character was found where a numeric was expected");
        return parsed.days;
    }
    return value->asDouble();
}

std::optional<std::string> textArg(const std::vector<db::Variant>& args, size_t index) {
    const db::Variant* value = present(args, index);
    if (!value) return std::nullopt;
    std::string text = value->asString();
    if (text.empty()) return std::nullopt;
    return text;
}

void bindNumber(sqlite3_stmt* stmt, int index, double value) {
    double whole = 0;
    if (std::modf(value, &whole) == 0.0 && std::fabs(whole) < 9.0e15)
        sqlite3_bind_int64(stmt, index, static_cast<sqlite3_int64>(whole));
    else
        sqlite3_bind_double(stmt, index, value);
}

void bindText(sqlite3_stmt* stmt, int index, const std::string& value) {
    sqlite3_bind_text(stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

db::Variant joinColumn(sqlite3_stmt* stmt, const std::string& separator) {
    std::string joined;
    int rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (!text || !*text) continue;
        if (!joined.empty()) joined += separator;
        joined += reinterpret_cast<const char*>(text);
    }
    if (rc != SQLITE_DONE) stepFailed(stmt);
    sqlite3_reset(stmt);
    return joined.empty() ? db::Variant::null() : db::Variant::fromAnsiString(joined);
}

db::Variant firstText(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) stepFailed(stmt);
    db::Variant result = db::Variant::null();
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(stmt, 0);
        if (text && *text) result = db::Variant::fromAnsiString(reinterpret_cast<const char*>(text));
    }
    sqlite3_reset(stmt);
    return result;
}

}  // namespace norva::hostdb::detail
