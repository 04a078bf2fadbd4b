#include "db/sqlite/bridge/NumberOps.h"

#include <algorithm>

#include "db/sqlite/OraNumber.h"

namespace norva::db::sqlite::bridge {
namespace {

constexpr int kIntegerDigits = 18;  // any such whole number fits 64 bits
constexpr int kDoubleDigits = 15;   // any such decimal reads back from a double

// Stored as INTEGER: SQLite's arithmetic and comparisons are exact on it.
bool fitsInteger(const OraType& t) { return t.isNumber() && t.integral && t.precision <= kIntegerDigits; }

// Stored as INTEGER or REAL, never as a long number, so SQLite orders it.
bool fitsDouble(const OraType& t) {
    return fitsInteger(t) || (t.isNumber() && t.precision > 0 && t.precision <= kDoubleDigits);
}

// At most how many digits a 64-bit integer value has, 0 when not known
// (COUNT, a bind, a sum of sums: any 64-bit value).
int digitBound(const OraType& t) {
    if (!fitsInteger(t)) return 0;
    return t.precision > 0 ? t.precision : t.digits;
}

// SQLite turns an integer result past 64 bits into a double, a wrong number.
// Its operators are kept only where the result is sure to fit: sums of two
// values of at most 18 digits (below 2e18), products whose digits add up to
// at most 18. Returns the result's digit bound, 0 when it may not fit.
int integerResultDigits(const std::string& op, const OraType& a, const OraType& b) {
    const int da = digitBound(a), db = digitBound(b);
    if (da == 0 || db == 0) return 0;
    if (op == "+" || op == "-") return std::max(da, db) <= kIntegerDigits ? std::max(da, db) + 1 : 0;
    return op == "*" && da + db <= kIntegerDigits ? da + db : 0;
}

bool isOrdering(const std::string& op) { return op != "=" && op != "<>" && op != "!="; }

}  // namespace

Emitted numberLiteral(const std::string& written) {
    const std::string text = written.front() == '.' ? "0" + written : written;
    Emitted e;
    e.constant = true;
    const auto value = decimalFromText(text);
    const bool whole = value && static_cast<int>(value->digits.size()) <= value->pointPos;
    if (value && whole && value->pointPos <= kIntegerDigits) {
        // 1e3 is the integer 1000, as it is stored.
        e.sql = value->isZero() ? "0" : value->integerDigits();
        e.type = OraType::wholeNumber();
        e.type.digits = std::max(1, value->pointPos);
    } else {
        // A fraction goes through the same correctly rounded reading as every
        // computed value (SQLite's own reading of 0.42219777 is one bit off),
        // so 0.2 + 0.22219777 = 0.42219777. SQLite evaluates it once.
        e.sql = "ORA_DEC('" + text + "')";
        e.type = whole ? OraType::number(38, 0) : OraType::number();
    }
    return e;
}

Emitted numberArithmetic(const std::string& op, Emitted a, Emitted b) {
    Emitted r;
    r.groupSafe = a.groupSafe && b.groupSafe;
    r.aggregate = a.aggregate || b.aggregate;
    if (const int digits = integerResultDigits(op, a.type, b.type)) {
        r.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        r.type = OraType::wholeNumber();
        r.type.digits = digits;
        return r;
    }
    const char* fn = op == "+" ? "ORA_ADD" : op == "-" ? "ORA_SUB" : op == "*" ? "ORA_MUL" : "ORA_DIV";
    r.sql = std::string(fn) + "(" + a.sql + ", " + b.sql + ")";
    const bool whole = op != "/" && a.type.integral && b.type.integral;
    // Two 64-bit integers give an integer result when it fits (ORA_* keep
    // that path), but it may not: the type says a whole NUMBER of any size.
    r.type = whole ? OraType::number(38, 0) : OraType::number();
    return r;
}

Emitted numberNegation(Emitted a) {
    // The smallest 64-bit integer has no 64-bit opposite.
    const bool plain = fitsDouble(a.type) && (!fitsInteger(a.type) || digitBound(a.type) > 0);
    a.sql = plain ? "-(" + a.sql + ")" : "ORA_NEG(" + a.sql + ")";
    return a;
}

std::string numberComparison(const std::string& op, const Emitted& a, const Emitted& b) {
    if (!isOrdering(op) || (fitsDouble(a.type) && fitsDouble(b.type)))
        return "(" + a.sql + " " + op + " " + b.sql + ")";
    return "(ORA_CMP(" + a.sql + ", " + b.sql + ") " + op + " 0)";
}

Emitted numberAsDays(Emitted n) {
    if (!fitsDouble(n.type)) n.sql = "ORA_DAYS(" + n.sql + ")";
    return n;
}

std::string numberBetween(const Emitted& a, const Emitted& lo, const Emitted& hi, bool negated) {
    if (fitsDouble(a.type) && fitsDouble(lo.type) && fitsDouble(hi.type))
        return "(" + a.sql + (negated ? " NOT BETWEEN " : " BETWEEN ") + lo.sql + " AND " + hi.sql + ")";
    return std::string("(") + (negated ? "NOT " : "") + "(" + numberComparison(">=", a, lo) + " AND " +
           numberComparison("<=", a, hi) + "))";
}

bool mayBeLongNumber(const OraType& type) { return type.isNumber() && !fitsDouble(type); }

std::string numberSortTerm(const std::string& term, const OraType& type, const std::vector<std::string>* itemSql,
                           const std::vector<ColumnDef>& columns) {
    const bool position = !term.empty() && term.find_first_not_of("0123456789") == std::string::npos;
    if (!position) return type.isNumber() && !fitsDouble(type) ? "ORA_NUM_KEY(" + term + ")" : term;
    const size_t index = std::stoul(term) - 1;
    if (!itemSql || index >= columns.size() || index >= itemSql->size()) return term;
    const OraType& column = columns[index].type;
    return column.isNumber() && !fitsDouble(column) ? "ORA_NUM_KEY(" + (*itemSql)[index] + ")" : term;
}

std::string aggregateFunction(std::string_view oracleName, std::string_view sqliteName,
                              const std::vector<Emitted>& args) {
    if (oracleName == "AVG") return "ORA_AVG";
    const bool longNumber = !args.empty() && args[0].type.isNumber() && !fitsDouble(args[0].type);
    if (oracleName == "MIN" && longNumber) return "ORA_MIN";
    if (oracleName == "MAX" && longNumber) return "ORA_MAX";
    if (oracleName == "SUM" && !args.empty() && !fitsInteger(args[0].type)) return "ORA_SUM";
    return std::string(sqliteName);
}

OraType wholeSumType(const OraType& arg) { return fitsInteger(arg) ? OraType::wholeNumber() : OraType::number(38, 0); }

}  // namespace norva::db::sqlite::bridge
