#include <cctype>

#include "db/sqlite/bridge/CharOps.h"
#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

// A text literal that is a plain whole number converts the same under any
// NLS setting, so it is folded here and the comparison keeps its index.
bool isPlainInteger(const std::string& quotedLiteral) {
    if (quotedLiteral.size() < 3 || quotedLiteral.front() != '\'' || quotedLiteral.back() != '\'') {
        return false;
    }
    std::string body = quotedLiteral.substr(1, quotedLiteral.size() - 2);
    size_t k = (body[0] == '-') ? 1 : 0;
    if (k >= body.size() || body.size() - k > 15) return false;
    for (; k < body.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(body[k]))) return false;
    }
    return true;
}

}  // namespace

Emitted toNumber(Emitted e) {
    if (e.type.isText()) {
        if (e.constant && isPlainInteger(e.sql)) {
            e.sql = e.sql.substr(1, e.sql.size() - 2);
        } else {
            e.sql = "ORA_NUM(" + e.sql + ")";
        }
        e.type = OraType::number();
    } else if (e.type.isDate() || e.type.family == OraType::Family::Blob) {
        fail(932, "inconsistent datatypes: expected NUMBER got " + std::string(e.type.isDate() ? "DATE" : "BLOB"));
    }
    return e;
}

Emitted toText(Emitted e) {
    if (e.type.isNumber()) {
        e.sql = "ORA_TO_CHAR_NUM(" + e.sql + ")";
        e.type = OraType::text(40);
    } else if (e.type.isDate()) {
        e.sql = "ORA_TO_CHAR_DATE(" + e.sql + ")";
        e.type = OraType::text(75);
    } else if (e.type.family == OraType::Family::Blob) {
        fail(932, "inconsistent datatypes: expected CHAR got BLOB");
    }
    return e;
}

Emitted toDate(Emitted e) {
    if (e.type.isText()) {
        e.sql = "ORA_DATE(" + e.sql + ")";
        e.type = OraType::date();
    } else if (e.type.isNumber() || e.type.family == OraType::Family::Blob) {
        fail(932, std::string("inconsistent datatypes: expected DATE got ") + (e.type.isNumber() ? "NUMBER" : "BLOB"));
    }
    return e;
}

Emitted convertTo(Emitted e, const OraType& target) {
    switch (target.family) {
        case OraType::Family::Number: return toNumber(std::move(e));
        case OraType::Family::Text: return toText(std::move(e));
        case OraType::Family::Date: return toDate(std::move(e));
        default: return e;
    }
}

Emitted storedAs(Emitted e, const OraType& column) {
    e = storedAsChar(convertTo(std::move(e), column), column);
    if (column.isNumber() && column.precision > 0 && e.type.family != OraType::Family::Null) {
        e.sql = "ORA_FIT_NUMBER(" + e.sql + ", " + std::to_string(column.precision) + ", " +
                std::to_string(column.scale) + ")";
    }
    return e;
}

std::string typeName(const OraType& t) {
    switch (t.family) {
        case OraType::Family::Number: return "NUMBER";
        case OraType::Family::Text: return "CHAR";
        case OraType::Family::Date: return "DATE";
        case OraType::Family::Blob: return "BLOB";
        default: return "NULL";
    }
}

}  // namespace norva::db::sqlite::bridge
