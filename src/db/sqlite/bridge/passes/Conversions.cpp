#include "db/sqlite/bridge/passes/Conversions.h"

#include <cctype>

#include "db/sqlite/bridge/passes/CharOps.h"
#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

// A text literal that is a plain whole number converts the same under any
// NLS setting, so it is folded here and the comparison keeps its index.
bool isPlainInteger(const std::string& body) {
    size_t k = (!body.empty() && body[0] == '-') ? 1 : 0;
    if (k >= body.size() || body.size() - k > 15) return false;
    for (; k < body.size(); ++k) {
        if (!std::isdigit(static_cast<unsigned char>(body[k]))) return false;
    }
    return true;
}

BoundPtr intLiteral(int value) { return makeLiteral(std::to_string(value), OraType::wholeNumber()); }

}  // namespace

BoundPtr convertNode(const std::string& fn, BoundPtr e, OraType type, std::vector<BoundPtr> extra) {
    std::vector<BoundPtr> args;
    args.push_back(std::move(e));
    for (BoundPtr& x : extra) args.push_back(std::move(x));
    BoundPtr n = makeNode(Bound::Kind::Convert, std::move(args));
    n->name = fn;
    n->type = type;
    n->notNull = n->args[0]->notNull;
    n->constant = n->args[0]->constant;
    return n;
}

BoundPtr toNumber(BoundPtr e) {
    if (e->type.isText()) {
        if (e->isString() && isPlainInteger(e->text)) {
            e->sql = e->text;
            e->literal = Bound::LiteralKind::Number;
            e->type = OraType::number();
            return e;
        }
        return convertNode("ORA_NUM", std::move(e), OraType::number());
    }
    if (e->type.isDate() || e->type.family == OraType::Family::Blob) {
        fail(932, "inconsistent datatypes: expected NUMBER got " + std::string(e->type.isDate() ? "DATE" : "BLOB"));
    }
    return e;
}

BoundPtr toText(BoundPtr e) {
    if (e->type.isNumber()) return convertNode("ORA_TO_CHAR_NUM", std::move(e), OraType::text(40));
    if (e->type.isDate()) return convertNode("ORA_TO_CHAR_DATE", std::move(e), OraType::text(75));
    if (e->type.family == OraType::Family::Blob) fail(932, "inconsistent datatypes: expected CHAR got BLOB");
    return e;
}

BoundPtr toDate(BoundPtr e) {
    if (e->type.isText()) return convertNode("ORA_DATE", std::move(e), OraType::date());
    if (e->type.isNumber() || e->type.family == OraType::Family::Blob) {
        fail(932, std::string("inconsistent datatypes: expected DATE got ") + (e->type.isNumber() ? "NUMBER" : "BLOB"));
    }
    return e;
}

BoundPtr convertTo(BoundPtr e, const OraType& target) {
    switch (target.family) {
        case OraType::Family::Number: return toNumber(std::move(e));
        case OraType::Family::Text: return toText(std::move(e));
        case OraType::Family::Date: return toDate(std::move(e));
        default: return e;
    }
}

BoundPtr storedAs(BoundPtr e, const OraType& column) {
    e = storedAsChar(convertTo(std::move(e), column), column);
    if (column.isNumber() && column.precision > 0 && e->type.family != OraType::Family::Null) {
        const OraType type = e->type;
        std::vector<BoundPtr> extra;
        extra.push_back(intLiteral(column.precision));
        extra.push_back(intLiteral(column.scale));
        e = convertNode("ORA_FIT_NUMBER", std::move(e), type, std::move(extra));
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
