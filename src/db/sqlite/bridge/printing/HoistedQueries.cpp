#include "db/sqlite/bridge/printing/HoistedQueries.h"

#include "db/sqlite/bridge/printing/Printer.h"

namespace norva::db::sqlite::bridge {

namespace {

// Two levels stay inline: the module's own statements are written as they
// always were, and SQLite keeps flattening their views into joins.
constexpr int kHoistFromDepth = 3;

thread_local HoistedQueries* tCollecting = nullptr;

}  // namespace

HoistedQueries::HoistedQueries() : previous_(tCollecting) { tCollecting = this; }

HoistedQueries::~HoistedQueries() { tCollecting = previous_; }

std::string HoistedQueries::itemFor(const std::string& body) {
    auto it = names_.find(body);
    if (it != names_.end()) return it->second;
    const std::string name = "ora_w" + std::to_string(items_.size() + 1);
    items_.push_back(name + " AS (" + body + ")");
    names_.emplace(body, name);
    return name;
}

std::string HoistedQueries::prefixed(const std::string& sql) const {
    if (items_.empty()) return sql;
    std::string with = "WITH ";
    // Inner items come first: each is written before the item that reads it.
    for (size_t k = 0; k < items_.size(); ++k) with += (k ? ", " : "") + items_[k];
    static const std::string kWith = "WITH ";
    if (sql.compare(0, kWith.size(), kWith) == 0) return with + ", " + sql.substr(kWith.size());
    return with + " " + sql;
}

std::string subqueryText(const BoundSelect& q) {
    const std::string source = subquerySource(q);
    if (source[0] == '(') return source.substr(1, source.size() - 2);
    return "SELECT * FROM " + source;
}

std::string subquerySource(const BoundSelect& q) {
    HoistedQueries* c = tCollecting;
    if (!c) return "(" + print(q) + ")";
    struct Depth {
        int& d;
        int saved;
        Depth(int& depth, int now) : d(depth), saved(depth) { d = now; }
        ~Depth() { d = saved; }
    };
    if (q.correlated || c->depth_ < kHoistFromDepth) {
        Depth inner(c->depth_, c->depth_ + 1);
        return "(" + print(q) + ")";
    }
    std::string body;
    {
        Depth top(c->depth_, 0);
        body = print(q);
    }
    return c->itemFor(body);
}

}  // namespace norva::db::sqlite::bridge
