#include "db/sqlite/bridge/FoldNvl.h"

namespace norva::db::sqlite::bridge {

namespace {

// A value whose evaluation cannot raise an error by itself. A routine named
// without parentheses parses as a column; its SQL is a call.
bool isPlainValue(const Expr& e, const Emitted& emitted) {
    switch (e.kind) {
        case Expr::Kind::Column: return emitted.sql.find('(') == std::string::npos;
        case Expr::Kind::Number:
        case Expr::Kind::String:
        case Expr::Kind::Null:
        case Expr::Kind::Bind: return true;
        default: return false;
    }
}

// The comparison sees the same kind of value either way: same family and the
// same blank-padding rule, so no comparison changes its semantics.
bool sameComparison(const OraType& first, const OraType& other) {
    if (other.family == OraType::Family::Null) return true;
    if (!other.isKnown()) return false;
    if (first.family != other.family) return false;
    return !first.isText() || first.fixed == other.fixed;
}

}  // namespace

bool foldsToFirstArgument(const std::vector<ExprPtr>& written, const std::vector<Emitted>& args) {
    if (args.size() < 2 || written.size() != args.size()) return false;
    if (!args[0].notNull || args[0].aggregate) return false;
    for (size_t k = 1; k < args.size(); ++k) {
        if (!isPlainValue(*written[k], args[k])) return false;
        if (!sameComparison(args[0].type, args[k].type)) return false;
    }
    return true;
}

Emitted firstArgumentOf(const Emitted& call, const std::vector<Emitted>& args) {
    Emitted out = args[0];
    out.groupSafe = call.groupSafe;
    out.aggregate = call.aggregate;
    out.constant = out.constant && call.constant;
    return out;
}

}  // namespace norva::db::sqlite::bridge
