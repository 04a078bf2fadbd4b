#include "db/sqlite/bridge/passes/NumberOps.h"

#include <algorithm>

#include "db/sqlite/oracle/numbers/OraNumber.h"
#include "db/sqlite/bridge/passes/Conversions.h"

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

BoundPtr numberLiteral(const std::string& written) {
    const std::string text = written.front() == '.' ? "0" + written : written;
    const auto value = decimalFromText(text);
    const bool whole = value && static_cast<int>(value->digits.size()) <= value->pointPos;
    if (value && whole && value->pointPos <= kIntegerDigits) {
        // 1e3 is the integer 1000, as it is stored.
        BoundPtr e = makeLiteral(value->isZero() ? "0" : value->integerDigits(), OraType::wholeNumber());
        e->type.digits = std::max(1, value->pointPos);
        e->literal = Bound::LiteralKind::Number;
        e->text = written;
        return e;
    }
    // A fraction goes through the same correctly rounded reading as every
    // computed value (SQLite's own reading of 0.42219777 is one bit off),
    // so 0.2 + 0.22219777 = 0.42219777. SQLite evaluates it once.
    BoundPtr e = makeLiteral("ORA_DEC('" + text + "')", whole ? OraType::number(38, 0) : OraType::number());
    e->literal = Bound::LiteralKind::Number;
    e->text = written;
    return e;
}

BoundPtr numberArithmetic(const std::string& op, BoundPtr a, BoundPtr b) {
    const OraType ta = a->type, tb = b->type;
    std::vector<BoundPtr> args;
    args.push_back(std::move(a));
    args.push_back(std::move(b));
    if (const int digits = integerResultDigits(op, ta, tb)) {
        BoundPtr r = makeNode(Bound::Kind::Arith, std::move(args));
        r->op = op;
        r->type = OraType::wholeNumber();
        r->type.digits = digits;
        return r;
    }
    const char* fn = op == "+" ? "ORA_ADD" : op == "-" ? "ORA_SUB" : op == "*" ? "ORA_MUL" : "ORA_DIV";
    const bool whole = op != "/" && ta.integral && tb.integral;
    // Two 64-bit integers give an integer result when it fits (ORA_* keep
    // that path), but it may not: the type says a whole NUMBER of any size.
    return makeCall(fn, std::move(args), whole ? OraType::number(38, 0) : OraType::number());
}

BoundPtr numberNegation(BoundPtr a) {
    // The smallest 64-bit integer has no 64-bit opposite.
    const OraType type = a->type;
    const bool plain = fitsDouble(type) && (!fitsInteger(type) || digitBound(type) > 0);
    if (!plain) return convertNode("ORA_NEG", std::move(a), type);
    std::vector<BoundPtr> args;
    args.push_back(std::move(a));
    BoundPtr n = makeNode(Bound::Kind::Negate, std::move(args));
    n->type = type;
    n->notNull = n->args[0]->notNull;
    n->constant = n->args[0]->constant;
    return n;
}

BoundPtr numberComparison(const std::string& op, BoundPtr a, BoundPtr b) {
    if (!isOrdering(op) || (fitsDouble(a->type) && fitsDouble(b->type)))
        return makeCompare(op, std::move(a), std::move(b));
    std::vector<BoundPtr> args;
    args.push_back(std::move(a));
    args.push_back(std::move(b));
    return makeCompare(op, makeCall("ORA_CMP", std::move(args), OraType::wholeNumber()),
                       makeLiteral("0", OraType::wholeNumber()));
}

BoundPtr numberAsDays(BoundPtr n) {
    if (fitsDouble(n->type)) return n;
    const OraType type = n->type;
    return convertNode("ORA_DAYS", std::move(n), type);
}

BoundPtr numberBetween(BoundPtr a, BoundPtr lo, BoundPtr hi, bool negated) {
    if (fitsDouble(a->type) && fitsDouble(lo->type) && fitsDouble(hi->type)) {
        return makeBetween(std::move(a), std::move(lo), std::move(hi), negated);
    }
    BoundPtr a2 = clone(*a);
    BoundPtr both = makeLogical("AND", numberComparison(">=", std::move(a), std::move(lo)),
                                numberComparison("<=", std::move(a2), std::move(hi)));
    if (!negated) return both;
    std::vector<BoundPtr> args;
    args.push_back(std::move(both));
    return makeNode(Bound::Kind::Not, std::move(args));
}

bool mayBeLongNumber(const OraType& type) { return type.isNumber() && !fitsDouble(type); }

std::string aggregateFunction(std::string_view oracleName, std::string_view sqliteName,
                              const std::vector<BoundPtr>& args) {
    if (oracleName == "AVG") return "ORA_AVG";
    const bool longNumber = !args.empty() && args[0]->type.isNumber() && !fitsDouble(args[0]->type);
    if (oracleName == "MIN" && longNumber) return "ORA_MIN";
    if (oracleName == "MAX" && longNumber) return "ORA_MAX";
    if (oracleName == "SUM" && !args.empty() && !fitsInteger(args[0]->type)) return "ORA_SUM";
    return std::string(sqliteName);
}

BoundPtr numberSortKey(BoundPtr key) {
    if (!mayBeLongNumber(key->type)) return key;
    const OraType type = key->type;
    return convertNode("ORA_NUM_KEY", std::move(key), type);
}

OraType wholeSumType(const OraType& arg) { return fitsInteger(arg) ? OraType::wholeNumber() : OraType::number(38, 0); }

}  // namespace norva::db::sqlite::bridge
