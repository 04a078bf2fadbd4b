#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "json/UDeDadosParaJSON.h"

namespace norva::json {

// An ordered list of (dataset column, mapping entry) pairs. It keeps the order
// in which entries were added and allows repeated keys (every field the
// dataset cannot supply stands under the blank key). It owns its entries and
// releases them in list order.
class MappingTable {
public:
    MappingTable() = default;
    ~MappingTable();
    MappingTable(const MappingTable&) = delete;
    MappingTable& operator=(const MappingTable&) = delete;

    void Add(std::string key, std::unique_ptr<TDeDadosParaJSON> entry);

    std::size_t Count() const { return items_.size(); }
    const std::string& Key(std::size_t index) const { return items_.at(index).first; }
    const TDeDadosParaJSON& Entry(std::size_t index) const { return *items_.at(index).second; }

    // Entries in list order; several when the key repeats, none when unknown.
    std::vector<const TDeDadosParaJSON*> EntriesFor(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::unique_ptr<TDeDadosParaJSON>>> items_;
};

}  // namespace norva::json
