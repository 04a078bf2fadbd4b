#include "db/Driver.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <mutex>

#include "db/TextUtil.h"

namespace norva::db {

namespace {

using Entry = std::pair<std::string, std::string>;

auto findItem(std::vector<Entry>& items, const std::string& name) {
    return std::find_if(items.begin(), items.end(), [&](const Entry& e) { return equalsIgnoreCase(e.first, name); });
}

}  // namespace

bool ConnectionParams::has(const std::string& name) const {
    return std::any_of(items_.begin(), items_.end(), [&](const Entry& e) { return equalsIgnoreCase(e.first, name); });
}

std::string ConnectionParams::get(const std::string& name) const {
    for (const auto& [key, value] : items_)
        if (equalsIgnoreCase(key, name)) return value;
    return {};
}

void ConnectionParams::set(const std::string& name, const std::string& value) {
    auto it = findItem(items_, name);
    if (it != items_.end())
        it->second = value;
    else
        items_.emplace_back(name, value);
}

void ConnectionParams::remove(const std::string& name) {
    auto it = findItem(items_, name);
    if (it != items_.end()) items_.erase(it);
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
