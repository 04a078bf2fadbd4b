#pragma once

#include <array>

#include "json/MappingTable.h"

namespace norva::json {

// The eight module-wide tables that turn host dataset rows into documents of
// the traceability service. They exist between buildMappingTables (module
// load) and releaseMappingTables (unload); outside that time each accessor
// returns nullptr.
const MappingTable* MapeamentoEscalaAbate();
const MappingTable* MapeamentoNotaFiscalProdutor();
const MappingTable* MapeamentoCarcaca();
const MappingTable* MapeamentoCarcacaPesoLote();
const MappingTable* MapeamentoCarcacaPeso();
const MappingTable* MapeamentoCarcacaLote();
const MappingTable* MapeamentoFornecedorLote();
const MappingTable* MapeamentoCarcacaLado();

// All eight, in the order they are built.
std::array<const MappingTable*, 8> allMappingTables();

// Builds the tables in their fixed order. Calling it again while they exist
// changes nothing: their contents never change during a load.
void buildMappingTables();

// Releases every table (its entries in list order, then the list) and clears
// the module-wide references. Safe to call when nothing is built.
void releaseMappingTables();

}  // namespace norva::json
