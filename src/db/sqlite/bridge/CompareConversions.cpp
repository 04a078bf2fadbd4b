#include "db/sqlite/bridge/CompareConversions.h"

#include "db/sqlite/bridge/CharOps.h"
#include "db/sqlite/bridge/NumberOps.h"

namespace norva::db::sqlite::bridge {

void convertForComparison(Emitted& a, Emitted& b) {
    if (a.type.isNumber() && b.type.isText())
        b = toNumber(std::move(b));
    else if (a.type.isText() && b.type.isNumber())
        a = toNumber(std::move(a));
    else if (a.type.isDate() && b.type.isText())
        b = toDate(std::move(b));
    else if (a.type.isText() && b.type.isDate())
        a = toDate(std::move(a));
    // Only for the ORA-00932 they raise:
    else if (a.type.isNumber() && b.type.isDate())
        toNumber(b);
    else if (a.type.isDate() && b.type.isNumber())
        toDate(b);
}

OraType betweenTarget(const Emitted& x, const Emitted& lo, const Emitted& hi) {
    if (x.type.isNumber() || x.type.isDate()) return x.type;
    if (lo.type.isNumber() || hi.type.isNumber()) return OraType::number();
    if (lo.type.isDate() || hi.type.isDate()) return OraType::date();
    return OraType::unknown();
}

bool convertInList(Emitted& left, std::vector<Emitted>& items) {
    bool anyNumber = left.type.isNumber();
    bool anyDate = left.type.isDate();
    for (const Emitted& it : items) {
        anyNumber = anyNumber || it.type.isNumber();
        anyDate = anyDate || it.type.isDate();
    }
    if (!anyNumber && !anyDate) return false;
    const OraType target = anyNumber ? OraType::number() : OraType::date();
    left = convertTo(std::move(left), target);
    for (Emitted& it : items) it = convertTo(std::move(it), target);
    return true;
}

Emitted comparison(const std::string& op, Emitted a, Emitted b) {
    convertForComparison(a, b);
    Emitted r;
    if (a.type.isNumber() && b.type.isNumber())
        r.sql = numberComparison(op, a, b);
    else if (comparesBlankPadded(a, b))
        r.sql = charComparison(op, a, b);
    else
        r.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
    r.groupSafe = a.groupSafe && b.groupSafe;
    r.aggregate = a.aggregate || b.aggregate;
    return r;
}

}  // namespace norva::db::sqlite::bridge
