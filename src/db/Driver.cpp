#include "db/Driver.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "db/TextUtil.h"

namespace norva::db {

namespace {

template <class Items>
auto findItem(Items& items, std::string_view name) {
    return std::find_if(items.begin(), items.end(), [&](const auto& e) { return equalsIgnoreCase(e.name, name); });
}

}  // namespace

bool ConnectionParams::isSecretName(std::string_view name) {
    return toUpperAscii(std::string(name)).find("PASSWORD") != std::string::npos;
}

bool ConnectionParams::has(const std::string& name) const { return findItem(items_, name) != items_.end(); }

std::string ConnectionParams::get(const std::string& name) const { return std::string(view(name)); }

std::string_view ConnectionParams::view(const std::string& name) const {
    const auto it = findItem(items_, name);
    return it == items_.end() ? std::string_view() : it->view();
}

const Secret* ConnectionParams::secret(const std::string& name) const {
    const auto it = findItem(items_, name);
    return it == items_.end() || !isSecretName(it->name) ? nullptr : &it->secret;
}

void ConnectionParams::set(const std::string& name, std::string_view value) {
    auto it = findItem(items_, name);
    if (it == items_.end()) it = items_.insert(items_.end(), Item{name, {}, {}});
    if (isSecretName(it->name))
        it->secret = value;
    else
        it->value = std::string(value);
}

void ConnectionParams::remove(const std::string& name) {
    auto it = findItem(items_, name);
    if (it != items_.end()) items_.erase(it);
}

std::vector<std::pair<std::string, std::string>> ConnectionParams::items() const {
    std::vector<std::pair<std::string, std::string>> list;
    for (const Item& item : items_) list.emplace_back(item.name, std::string(item.view()));
    return list;
}

bool operator==(const ConnectionParams& a, const ConnectionParams& b) {
    return std::equal(a.items_.begin(), a.items_.end(), b.items_.begin(), b.items_.end(),
                      [](const auto& x, const auto& y) { return x.name == y.name && x.view() == y.view(); });
}

namespace {

// Keys compared case-insensitively; a function-local static so drivers may
// register from static initialisers in any translation unit.
struct Registry {
    std::mutex mutex;
    std::map<std::string, DriverRegistry::Factory> factories;
};

Registry& registry() {
    static Registry r;
    return r;
}

bool looksLikeStandInFile(const std::string& database) {
    if (database.size() < 3 || !equalsIgnoreCase(database.substr(database.size() - 3), ".db")) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(database, ec);
}

}  // namespace

void DriverRegistry::add(const std::string& id, Factory factory) {
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.factories[toUpperAscii(id)] = std::move(factory);
}

std::unique_ptr<Driver> DriverRegistry::create(const std::string& id) {
    Factory factory;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        auto it = r.factories.find(toUpperAscii(id));
        if (it == r.factories.end()) return nullptr;
        factory = it->second;
    }
    return factory ? factory() : nullptr;
}

std::string DriverRegistry::chooseFor(const ConnectionParams& params) {
    const std::string explicitId = params.get(ConnectionParams::kDriverId);
    if (!explicitId.empty()) return explicitId;
    const std::string database = params.get(ConnectionParams::kDatabase);
    if (startsWithIgnoreCase(database, "sqlite:") || looksLikeStandInFile(database)) return "SQLite";
    return "ODBC";
}

}  // namespace norva::db
