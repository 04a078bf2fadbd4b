/*
 * Supplies names for the demo data from fixed lists. People and farms are drawn through the
 * caller's random source, while the towns are handed out as a whole table for the caller to choose
 * from.
 */
#include "hostdb/DemoNames.h"

namespace norva::hostdb::demo {
namespace {

const std::vector<std::string> kFirstNames = {
    "JOÃO",   "JOSÉ",     "ANTÔNIO",   "FRANCISCO", "CARLOS",    "PAULO",    "PEDRO",    "LUCAS",
    "MARCOS", "LUIZ",     "MARIA",     "ANA",       "FRANCISCA", "ANTÔNIA",  "ADRIANA",  "JULIANA",
    "MÁRCIA", "FERNANDA", "SEBASTIÃO", "GERALDO",   "APARECIDA", "RAIMUNDO", "BENEDITO", "CONCEIÇÃO"};
const std::vector<std::string> kSurnames = {
    "SILVA",  "SANTOS",  "OLIVEIRA", "SOUZA",   "RODRIGUES",  "FERREIRA", "ALVES",   "PEREIRA", "LIMA",
    "GOMES",  "COSTA",   "RIBEIRO",  "MARTINS", "CARVALHO",   "ALMEIDA",  "LOPES",   "SOARES",  "FERNANDES",
    "VIEIRA", "BARBOSA", "ROCHA",    "DIAS",    "NASCIMENTO", "ANDRADE",  "MOREIRA", "NUNES",   "MENDES"};
const std::vector<std::string> kFarmNames = {
    "FAZENDA SANTA RITA", "FAZENDA BOA VISTA",      "FAZENDA SÃO JOSÉ",  "FAZENDA TRÊS IRMÃOS",
    "FAZENDA ÁGUA LIMPA", "FAZENDA SANTA FÉ",       "FAZENDA PRIMAVERA", "FAZENDA BOA ESPERANÇA",
    "FAZENDA SÃO JOÃO",   "FAZENDA RIO VERDE",      "FAZENDA PARAÍSO",   "FAZENDA SANTA LUZIA",
    "FAZENDA CACHOEIRA",  "FAZENDA ESTRELA DO SUL", "SÍTIO BOM JESUS",   "FAZENDA MORRO ALTO"};
const std::vector<Town> kTowns = {{"Barretos", "SP"},  {"Olímpia", "SP"}, {"Campo Grande", "MS"}, {"Aquidauana", "MS"},
                                  {"Araguaína", "TO"}, {"Gurupi", "TO"},  {"Rio Verde", "GO"},    {"Cáceres", "MT"},
                                  {"Uberaba", "MG"},   {"Redenção", "PA"}};

}  // namespace

// Gives two or three words. 24 first names and 27 surnames make 648 two-word combinations, so
// repeats are possible and a name cannot serve as a key.
std::string personName(DemoRandom& random) {
    std::string name = random.pick(kFirstNames) + " " + random.pick(kSurnames);
    // The second surname is drawn from the same list and may equal the first.
    if (random.chance(0.6)) name += " " + random.pick(kSurnames);
    return name;
}

// With 16 names in the list, a 17th farm must repeat one.
std::string farmName(DemoRandom& random) { return random.pick(kFarmNames); }

// Returns a reference to the constant table, with no copy made.
const std::vector<Town>& towns() { return kTowns; }

}  // namespace norva::hostdb::demo
