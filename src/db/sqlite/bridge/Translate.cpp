#include <list>
#include <unordered_map>

#include "db/sqlite/Bridge.h"
#include "db/sqlite/bridge/Emitter.h"
#include "db/sqlite/bridge/Parser.h"

namespace norva::db::sqlite {

Translation translate(const std::string& oracleSql, const Catalog& catalog, const BindTypes& binds) {
    bridge::Statement st = bridge::parseStatement(oracleSql);
    return bridge::Emitter(catalog, binds).translate(st);
}

namespace {

// The statement text, then each bind's name and type: a statement run with a
// text bind and again with a number bind is translated once for each.
std::string cacheKey(const std::string& oracleSql, const BindTypes& binds) {
    std::string key = oracleSql;
    for (const auto& [name, type] : binds) {
        key += '\0';
        key += name;
        key += '=';
        key += static_cast<char>('0' + static_cast<int>(type));
    }
    return key;
}

}  // namespace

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

std::shared_ptr<const Translation> TranslationCache::get(const std::string& oracleSql,
                                                        const BindTypes& binds) {
    auto& m = *impl_;
    const std::string key = cacheKey(oracleSql, binds);
    auto it = m.entries.find(key);
    if (it != m.entries.end()) {
        m.order.splice(m.order.begin(), m.order, it->second.position);
        return it->second.translation;
    }
    auto translation = std::make_shared<const Translation>(translate(oracleSql, m.catalog, binds));
    // A role's password is not kept beyond the statement that carries it.
    if (translation->kind == StatementKind::SetRole) return translation;
    if (m.entries.size() >= m.capacity) {
        m.entries.erase(m.order.back());
        m.order.pop_back();
    }
    m.order.push_front(key);
    m.entries.emplace(key, Impl::Entry{translation, m.order.begin()});
    return translation;
}

}  // namespace norva::db::sqlite
