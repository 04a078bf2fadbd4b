#include "json/MappingTable.h"

namespace norva::json {

MappingTable::~MappingTable() {
    // Explicitly front to back: the order entries go in is the order they go.
    for (auto& item : items_) item.second.reset();
}

void MappingTable::Add(std::string key, std::unique_ptr<TDeDadosParaJSON> entry) {
    items_.emplace_back(std::move(key), std::move(entry));
}

std::vector<const TDeDadosParaJSON*> MappingTable::EntriesFor(const std::string& key) const {
    std::vector<const TDeDadosParaJSON*> found;
    for (const auto& item : items_)
        if (item.first == key) found.push_back(item.second.get());
    return found;
}

}  // namespace norva::json
