#include "db/sqlite/bridge/passes/FoldNvl.h"

#include "db/sqlite/bridge/printing/Printer.h"

namespace norva::db::sqlite::bridge {

namespace {

// A value whose evaluation cannot raise an error by itself.
bool isPlainValue(const Bound& e, Place place) {
    switch (e.kind) {
        case Bound::Kind::Column: return place == Place::Filter;
        case Bound::Kind::Literal:
        case Bound::Kind::Bind: return true;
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

bool isNullLiteral(const Bound& e) { return e.kind == Bound::Kind::Literal && e.literal == Bound::LiteralKind::Null; }

}  // namespace

bool foldsToFirstArgument(const std::vector<BoundPtr>& args, Place place) {
    if (place == Place::Value || args.size() < 2) return false;
    if (!args[0]->notNull || args[0]->aggregate) return false;
    for (size_t k = 1; k < args.size(); ++k) {
        if (!isPlainValue(*args[k], place)) return false;
        if (!sameComparison(args[0]->type, args[k]->type)) return false;
    }
    return true;
}

BoundPtr firstArgumentOf(std::vector<BoundPtr> args) {
    BoundPtr out = std::move(args[0]);
    out->constant = false;
    return out;
}

BoundPtr foldDecode(std::vector<BoundPtr>& written, Place place) {
    if (written.size() != 4 || written[0]->kind != Bound::Kind::Column) return nullptr;
    if (!isNullLiteral(*written[1])) return nullptr;
    const Bound& subject = *written[0];
    if (place == Place::Value || !subject.notNull || subject.aggregate) return nullptr;
    // A NULL result would make DECODE's value text, whatever x is.
    const Bound& other = *written[2];
    if (!other.type.isKnown() || !isPlainValue(other, place) || !sameComparison(subject.type, other.type))
        return nullptr;
    if (print(*written[3]) != print(subject)) return nullptr;
    return firstArgumentOf(std::move(written));
}

}  // namespace norva::db::sqlite::bridge
