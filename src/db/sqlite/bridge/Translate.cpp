#include <list>
#include <unordered_map>

#include "db/sqlite/Bridge.h"
#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Parser.h"

namespace norva::db::sqlite {

Translation translate(const std::string& oracleSql, const Catalog& catalog) {
    bridge::Statement st = bridge::parseStatement(oracleSql);
    return bridge::Emitter(catalog).translate(st);
}

// Least recently used entries go first when the cache is full.
struct TranslationCache::Impl {
    const Catalog& catalog;
    size_t capacity;
    std::list<std::string> order;  // front: most recent
    struct Entry {
        std::shared_ptr<const Translation> translation;
        std::list<std::string>::iterator position;
    };
    std::unordered_map<std::string, Entry> entries;
};

TranslationCache::TranslationCache(const Catalog& catalog, size_t capacity)
    : impl_(std::make_shared<Impl>(Impl{catalog, capacity == 0 ? 1 : capacity, {}, {}})) {}

std::shared_ptr<const Translation> TranslationCache::get(const std::string& oracleSql) {
    auto& m = *impl_;
    auto it = m.entries.find(oracleSql);
    if (it != m.entries.end()) {
        m.order.splice(m.order.begin(), m.order, it->second.position);
        return it->second.translation;
    }
    auto translation = std::make_shared<const Translation>(translate(oracleSql, m.catalog));
    // A role's password is not kept beyond the statement that carries it.
    if (translation->kind == StatementKind::SetRole) return translation;
    if (m.entries.size() >= m.capacity) {
        m.entries.erase(m.order.back());
        m.order.pop_back();
    }
    m.order.push_front(oracleSql);
    m.entries.emplace(oracleSql, Impl::Entry{translation, m.order.begin()});
    return translation;
}

}  // namespace norva::db::sqlite
