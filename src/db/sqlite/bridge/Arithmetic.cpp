#include "db/sqlite/bridge/Arithmetic.h"

#include <algorithm>

#include "db/sqlite/bridge/Errors.h"
#include "db/sqlite/bridge/NumberOps.h"

namespace norva::db::sqlite::bridge {

Emitted arithmetic(const std::string& op, Emitted a, Emitted b) {
    Emitted r;
    r.groupSafe = a.groupSafe && b.groupSafe;
    r.aggregate = a.aggregate || b.aggregate;
    if (op == "||") {
        a = toText(std::move(a));
        b = toText(std::move(b));
        r.sql = "ORA_CONCAT(" + a.sql + ", " + b.sql + ")";
        int size = (a.type.size && b.type.size) ? a.type.size + b.type.size : 0;
        r.type = OraType::text(std::min(size, kMaxTextSize));
        return r;
    }
    bool dateA = a.type.isDate(), dateB = b.type.isDate();
    if ((op == "+" || op == "-") && (dateA || dateB)) {
        if (dateA && dateB) {
            if (op == "+") fail(975, "date + date not allowed");
            // Exact days: an hour is 1/24 to 38 digits, not a double's 15.
            r.sql = "ORA_DAYS_BETWEEN(" + a.sql + ", " + b.sql + ")";
            r.type = OraType::number();
            return r;
        } else {
            if (dateB && op == "-") fail(932, "inconsistent datatypes: expected DATE got NUMBER");
            if (dateA)
                b = numberAsDays(toNumber(std::move(b)));
            else
                a = numberAsDays(toNumber(std::move(a)));
            r.type = OraType::date();
        }
        r.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        return r;
    }
    a = toNumber(std::move(a));
    b = toNumber(std::move(b));
    return numberArithmetic(op, std::move(a), std::move(b));
}

}  // namespace norva::db::sqlite::bridge
