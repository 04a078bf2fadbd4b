/*
 * Builds column-to-field entries and tallies the living ones: construction adds one, destruction
 * takes one away.
 */
#include "json/UDeDadosParaJSON.h"

#include <atomic>
#include <utility>

namespace norva::json {

namespace {
// Atomic, so entries created or destroyed on different threads lose no count.
std::atomic<int> liveEntries{0};
}

TDeDadosParaJSON::TDeDadosParaJSON(std::string ANomeColunaDataSet, std::string ANomeColunaAPI,
                                   TJSONTipoCampo ATipoDoCampoJSon)
    : FNomeColunaDataSet(std::move(ANomeColunaDataSet)),
      FNomeColunaAPI(std::move(ANomeColunaAPI)),
      FTipoDoCampoJSON(ATipoDoCampoJSon) {
    // Copying is deleted, so no entry comes into being uncounted.
    ++liveEntries;
}

TDeDadosParaJSON::~TDeDadosParaJSON() { --liveEntries; }

int TDeDadosParaJSON::liveCount() { return liveEntries; }

}  // namespace norva::json
