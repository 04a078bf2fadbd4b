// CAST, EXTRACT, TRIM ... FROM and comparisons with ANY / ALL.
#include "db/sqlite/bridge/CompareConversions.h"
#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

void carry(Emitted& to, const Emitted& from) {
    to.groupSafe = to.groupSafe && from.groupSafe;
    to.aggregate = to.aggregate || from.aggregate;
}

// The target of CAST as the column type it names.
OraType castTarget(const Expr& e) {
    const std::string& t = e.text;
    if (t == "NUMBER" || t == "DECIMAL" || t == "NUMERIC" || t == "DEC") {
        if (e.castSize == 0 && t != "NUMBER") return OraType::number(38, 0);
        if (e.castSize < 0 || e.castSize > 38) fail(1727, "numeric precision specifier is out of range (1 to 38)");
        if (e.castScale < -84 || e.castScale > 127) fail(1728, "numeric scale specifier is out of range (-84 to 127)");
        return OraType::number(e.castSize, e.castScale);
    }
    if (t == "INTEGER" || t == "INT" || t == "SMALLINT") return OraType::number(38, 0);
    if (t == "FLOAT" || t == "REAL" || t == "BINARY_DOUBLE" || t == "BINARY_FLOAT") return OraType::number();
    if (t == "VARCHAR2" || t == "VARCHAR" || t == "NVARCHAR2" || t == "CHAR" || t == "NCHAR") {
        const bool fixed = t == "CHAR" || t == "NCHAR";
        int size = e.castSize;
        if (size == 0) {
            if (!fixed) fail(906, "missing left parenthesis");
            size = 1;
        }
        if (size > (fixed ? 2000 : kMaxTextSize)) fail(910, "specified length too long for its datatype");
        return OraType::text(size);
    }
    if (t == "DATE") return OraType::date();
    fail(3001, "unimplemented feature: CAST to " + t);
}

}  // namespace

Emitted Emitter::castExpr(const Expr& e, const Ctx& ctx) {
    Emitted v = expr(*e.args[0], ctx);
    const OraType target = castTarget(e);
    if (v.type.family == OraType::Family::Blob)
        fail(932, "inconsistent datatypes: expected " + typeName(target) + " got BLOB");
    Emitted out = v;
    out.constant = false;
    if (target.isNumber()) {
        out = toNumber(std::move(out));
        // Too many digits for NUMBER(p, s) is ORA-01438, as when stored.
        if (target.precision > 0) {
            out.sql = "ORA_FIT_NUMBER(" + out.sql + ", " + std::to_string(target.precision) + ", " +
                      std::to_string(target.scale) + ")";
        }
    } else if (target.isText()) {
        out = toText(std::move(out));
        const bool fixed = e.text == "CHAR" || e.text == "NCHAR";
        out.sql = "ORA_CAST_TEXT(" + out.sql + ", " + std::to_string(target.size) + ", " + (fixed ? "1" : "0") + ")";
    } else {
        out = toDate(std::move(out));
    }
    out.type = target;
    out.type.integral = target.isNumber() && target.precision > 0 && target.scale <= 0;
    return out;
}

// EXTRACT of a DATE: its year, month or day as a number. A DATE has no time
// zone, and Oracle refuses HOUR/MINUTE/SECOND of a DATE too.
Emitted Emitter::extractExpr(const Expr& e, const Ctx& ctx) {
    static const std::pair<const char*, const char*> fields[] = {{"YEAR", "YYYY"}, {"MONTH", "MM"}, {"DAY", "DD"}};
    const char* format = nullptr;
    for (const auto& [name, fmt] : fields) {
        if (e.text == name) format = fmt;
    }
    static const char* const known[] = {
        "HOUR", "MINUTE", "SECOND", "TIMEZONE_HOUR", "TIMEZONE_MINUTE", "TIMEZONE_REGION", "TIMEZONE_ABBR"};
    bool isField = format != nullptr;
    for (const char* k : known) isField = isField || e.text == k;
    if (!isField) fail(907, "missing right parenthesis");
    Emitted d = expr(*e.args[0], ctx);
    if (d.type.isNumber()) fail(30076, "invalid extract field for extract source");
    d = toDate(std::move(d));
    if (!format) fail(30076, "invalid extract field for extract source");
    Emitted out;
    carry(out, d);
    out.sql = "CAST(ORA_TO_CHAR_DATE(" + d.sql + ", '" + format + "') AS INTEGER)";
    out.type = OraType::wholeNumber();
    return out;
}

// TRIM(LEADING|TRAILING|BOTH [c] FROM s): c must be a single character.
Emitted Emitter::trimFrom(const Expr& e, const Ctx& ctx) {
    Emitted s = toText(expr(*e.args[0], ctx));
    Emitted c;
    c.sql = "' '";
    c.type = OraType::text(1);
    if (e.args.size() > 1) c = toText(expr(*e.args[1], ctx));
    Emitted out;
    carry(out, s);
    carry(out, c);
    const char mode = e.text == "LEADING" ? 'L' : e.text == "TRAILING" ? 'T' : 'B';
    out.sql = "ORA_TRIM_FROM(" + s.sql + ", " + c.sql + ", '" + mode + "')";
    out.type = OraType::text(s.type.size);
    return out;
}

// x op ANY (...) is true when one comparison is, false when all are false
// (or there is none); x op ALL (...) is true when all are (or there is none),
// false when one is false. Otherwise the answer is NULL, as with any
// comparison involving NULL.
Emitted Emitter::quantified(const Expr& e, const Ctx& ctx) {
    const bool any = e.text == "ANY";
    Emitted left = expr(*e.args[0], ctx);
    Emitted out;
    carry(out, left);
    if (!e.query) {
        for (size_t k = 1; k < e.args.size(); ++k) {
            Emitted c = comparison(e.op, left, expr(*e.args[k], ctx));
            carry(out, c);
            out.sql += (k > 1 ? (any ? " OR " : " AND ") : "") + c.sql;
        }
        out.sql = "(" + out.sql + ")";
        return out;
    }
    EmittedQuery sub = query(*e.query, ctx.scope);
    if (sub.columns.size() > 1) fail(913, "too many values");
    const std::string alias = "t" + std::to_string(++aliasCounter_);
    Emitted value;
    value.sql = alias + "." + quoteIdentifier(sub.columns[0].name);
    value.type = sub.columns[0].type;
    const Emitted test = comparison(e.op, left, value);
    const std::string rows = " FROM (" + sub.sql + ") AS " + alias;
    const std::string some = "EXISTS (SELECT 1" + rows;
    const std::string unknown =
        "WHEN " + left.sql + " IS NULL OR " + some + " WHERE " + value.sql + " IS NULL) THEN NULL";
    if (any) {
        out.sql = "(CASE WHEN " + some + " WHERE " + test.sql + ") THEN 1 WHEN NOT " + some + ") THEN 0 " + unknown +
                  " ELSE 0 END)";
    } else {
        out.sql = "(CASE WHEN NOT " + some + ") THEN 1 WHEN " + some + " WHERE NOT " + test.sql + ") THEN 0 " +
                  unknown + " ELSE 1 END)";
    }
    return out;
}

}  // namespace norva::db::sqlite::bridge
