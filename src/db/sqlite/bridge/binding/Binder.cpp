#include "db/sqlite/bridge/binding/Binder.h"

#include "db/sqlite/bridge/Errors.h"

namespace norva::db::sqlite::bridge {

namespace {

bool qualifierMatches(const Source& src, const std::vector<std::string>& parts) {
    switch (parts.size()) {
        case 1: return true;
        case 2: return src.alias == parts[0];
        case 3: return !src.aliased && src.schema == parts[0] && src.alias == parts[1];
        default: return false;
    }
}

}  // namespace

BoundName bindName(const Expr& col, const Scope* scope) {
    BoundName found;
    const auto& parts = col.parts;
    for (const Scope* s = scope; s && !found.source; s = s->outer) {
        int matches = 0;
        for (size_t k = 0; k < s->sources.size(); ++k) {
            const Source& src = s->sources[k];
            if (!qualifierMatches(src, parts)) continue;
            for (const ColumnDef& c : src.columns) {
                if (c.name != parts.back()) continue;
                if (++matches > 1) ambiguousColumn();
                found.source = &src;
                found.column = &c;
                src.used = true;
                found.local = (s == scope);
                found.scope = s;
                found.sourceIndex = int(k);
            }
            if (parts.size() > 1 && !found.source) {
                BoundName none;
                none.qualifierWithoutColumn = true;
                return none;
            }
        }
    }
    return found;
}

BoundRowid bindRowid(const Expr& e, const Scope* scope) {
    BoundRowid found;
    for (const Scope* s = scope; s && !found.source; s = s->outer) {
        for (const Source& src : s->sources) {
            if (e.parts.size() == 2 && src.alias != e.parts[0]) continue;
            if (found.source) ambiguousColumn();
            found.source = &src;
            found.local = (s == scope);
            found.scope = s;
        }
    }
    if (!found.source) invalidIdentifier("\"ROWID\"");
    if (!found.source->table) {
        fail(1446, "cannot select ROWID from, or sample, a view with DISTINCT, GROUP BY, etc.");
    }
    return found;
}

const Source& bindLevel(const Scope* scope) {
    if (scope) {
        for (const Source& src : scope->sources)
            if (src.generator) return src;
    }
    fail(1788, "CONNECT BY clause required in this query block");
}

int BindSlots::slot(const std::string& name) {
    auto it = index_.find(name);
    if (it == index_.end()) {
        // SQLite numbers parameters up to 32766; Oracle takes more.
        if (names_.size() >= 32766) fail(3001, "unimplemented feature: more than 32766 bind variables");
        names_.push_back(name);
        it = index_.emplace(name, int(names_.size())).first;
    }
    return it->second;
}

OraType BindSlots::typeOf(const std::string& name) const {
    const auto it = types_.find(name);
    switch (it == types_.end() ? BindType::Unknown : it->second) {
        case BindType::Number: return OraType::number();
        case BindType::WholeNumber: return OraType::wholeNumber();
        case BindType::Text: return OraType::text();
        case BindType::Date: return OraType::date();
        case BindType::Unknown: break;
    }
    return OraType::unknown();
}

void BindSlots::clear() {
    index_.clear();
    names_.clear();
}

}  // namespace norva::db::sqlite::bridge
