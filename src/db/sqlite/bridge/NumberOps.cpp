#include "db/sqlite/bridge/NumberOps.h"

#include "db/sqlite/OraNumber.h"

namespace norva::db::sqlite::bridge {
namespace {

constexpr int kIntegerDigits = 18;  // any such whole number fits 64 bits
constexpr int kDoubleDigits = 15;   // any such decimal reads back from a double

// Stored as INTEGER: SQLite's arithmetic and comparisons are exact on it.
bool fitsInteger(const OraType& t) {
    return t.isNumber() && t.integral && t.precision <= kIntegerDigits;
}

// Stored as INTEGER or REAL, never as a long number, so SQLite orders it.
bool fitsDouble(const OraType& t) {
    return fitsInteger(t) || (t.isNumber() && t.precision > 0 && t.precision <= kDoubleDigits);
}

// SQLite turns an integer result past 64 bits into a double; sums of two
// values of at most 18 digits stay below that, products only when the two
// declared precisions add up to at most 18.
bool integerResultFits(const std::string& op, const OraType& a, const OraType& b) {
    if (!fitsInteger(a) || !fitsInteger(b)) return false;
    if (op == "+" || op == "-") return true;
    return op == "*" && a.precision > 0 && b.precision > 0 && a.precision + b.precision <= kIntegerDigits;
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
    if (integerResultFits(op, a.type, b.type)) {
        r.sql = "(" + a.sql + " " + op + " " + b.sql + ")";
        r.type = OraType::wholeNumber();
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
    a.sql = fitsDouble(a.type) ? "-(" + a.sql + ")" : "ORA_NEG(" + a.sql + ")";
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

OraType wholeSumType(const OraType& arg) {
    return fitsInteger(arg) ? OraType::wholeNumber() : OraType::number(38, 0);
}

}  // namespace norva::db::sqlite::bridge
