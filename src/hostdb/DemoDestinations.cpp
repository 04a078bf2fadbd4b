// Destinations with their traceability classes and accepted pH ranges (normal
// and for matured meat), carcass typifications (two send the carcass to
// rendering) and the reasons for disqualification.
#include "hostdb/DemoCatalog.h"
#include "hostdb/SqliteUtil.h"

namespace norva::hostdb::demo {
namespace {

// The table below fills this by position, so a field added or moved here must be moved in each row
// too. Only part of it reaches the database: the disqualification flags and lotShare go to the
// in-memory catalog alone.
struct DestinationSpec {
    int64_t id;
    const char* sigla;
    const char* description;
    const char* type;  // 'P' slaughter destinations, 'I' industry
    int active;
    int priority;
    std::optional<int> traceabilityClass;
    PhRange normal, matured;
    bool acceptsDisqualified;
    bool onlyDisqualified;
    double lotShare;
};

using R = PhRange;
// An empty bound leaves that side open: HILTON takes any pH up to 5.80, and R{} takes any pH at
// all. The matured range is independent and may be narrower, as for CHINA, where 6.10 passes the
// normal range but not the matured one. The lot shares add up to 1.00, so raising one means
// lowering another to keep that total.
const std::vector<DestinationSpec> kDestinations = {
    {1, "UE", "UNIÃO EUROPEIA", "P", 1, 1, 1, R{5.40, 5.80}, R{5.40, 5.90}, false, false, 0.30},
    {2, "HILTON", "COTA HILTON", "P", 1, 2, 1, R{{}, 5.80}, R{{}, 5.90}, false, false, 0.0},
    {3, "CHINA", "CHINA", "P", 1, 3, 2, R{5.50, 6.20}, R{5.50, 6.00}, false, false, 0.30},
    {4, "CHILE", "CHILE", "P", 1, 4, 2, R{5.50, 6.00}, R{}, false, false, 0.0},
    {5, "ME", "MERCADO EXTERNO - LISTA GERAL", "P", 1, 5, 3, R{{}, 6.00}, R{{}, 6.00}, false, false, 0.30},
    {6, "MI", "MERCADO INTERNO", "P", 1, 6, 4, R{}, R{}, true, false, 0.10},
    {7, "RUSSIA", "RÚSSIA", "P", 0, 7, 2, R{5.50, 6.10}, R{5.50, 6.10}, false, false, 0.0},
    {8, "CONS", "CONSERVA", "P", 1, 8, std::nullopt, R{}, R{}, true, true, 0.0},
    {9, "IND", "INDUSTRIALIZAÇÃO", "I", 1, 9, std::nullopt, R{}, R{}, true, false, 0.0},
};

// A missing bound becomes an empty SqlValue instead of 0, which would read as a real limit.
SqlValue limit(const std::optional<double>& value) { return value ? SqlValue(*value) : SqlValue(); }

// Each spec goes two ways in the same pass, to a table row and to a catalog entry, so both hold
// the same ids and limits.
void writeDestinations(sqlite3* db, Catalog& catalog) {
    Insert insert(
        db, "NORVA_PEC.DESTINO_ABATE",
        {"ID_DESTINO_ABATE", "SIGLA", "DESCRICAO", "TIPO_DESTINO", "ATIVO", "PRIORIDADE",
         "CLASSIFICACAO_RASTREABILIDADE", "MINIMO_PH", "LIMITE_PH", "MINIMO_PH_MATURADO", "LIMITE_PH_MATURADO"});
    for (const DestinationSpec& d : kDestinations) {
        SqlValue traceability = d.traceabilityClass ? SqlValue(int64_t{*d.traceabilityClass}) : SqlValue();
        // Values must follow the order of the column list given to the Insert above.
        insert.row({d.id, std::string(d.sigla), std::string(d.description), std::string(d.type), int64_t{d.active},
                    int64_t{d.priority}, traceability, limit(d.normal.minimum), limit(d.normal.maximum),
                    limit(d.matured.minimum), limit(d.matured.maximum)});
        Destination destination;
        destination.id = d.id;
        destination.sigla = d.sigla;
        destination.normal = d.normal;
        destination.matured = d.matured;
        destination.acceptsDisqualified = d.acceptsDisqualified;
        destination.onlyDisqualified = d.onlyDisqualified;
        // The type is compared as std::string because comparing two const char pointers would
        // compare addresses. RUSSIA (inactive) and IND (type "I") both come out false.
        destination.offered = d.active == 1 && std::string(d.type) == "P";
        destination.lotShare = d.lotShare;
        catalog.destinations.push_back(destination);
    }
}

// The rendering flag and the reason text both derive from renderingReason, so a row cannot have
// one without the other.
void writeTypifications(sqlite3* db, Catalog& catalog) {
    Insert insert(db, "NORVA_PEC.TIPIFICACAO_GADO",
                  {"ID_TIPIFICACAO_GADO", "CODIGO", "DESCRICAO", "GRAXARIA", "MOTIVO_DESCLASSIFICACAO"});
    struct Spec {
        int64_t id;
        const char* code;
        const char* description;
        const char* renderingReason;  // nullptr: not sent to rendering
        double share;
    };
    // Shares total 1.00, of which the two rendering rows take 0.02, or about 2 carcasses in 100.
    const Spec specs[] = {
        {1, "N", "NOVILHO PRECOCE", nullptr, 0.40},
        {2, "B", "BOI", nullptr, 0.30},
        {3, "V", "VACA", nullptr, 0.25},
        {4, "T", "TOURO", nullptr, 0.03},
        {5, "GC", "GRAXARIA - CONDENADO", "GRAXARIA - CARCAÇA CONDENADA PELO SIF", 0.015},
        {6, "GT", "GRAXARIA - TUBERCULOSE", "GRAXARIA - LESÃO SUGESTIVA DE TUBERCULOSE", 0.005},
    };
    for (const Spec& s : specs) {
        bool rendering = s.renderingReason != nullptr;
        insert.row({s.id, std::string(s.code), std::string(s.description), int64_t{rendering ? 1 : 0},
                    rendering ? SqlValue(std::string(s.renderingReason)) : SqlValue()});
        catalog.typifications.push_back({s.id, rendering, s.share});
    }
}

// The catalog gets only the codes, split by use, while the descriptions stay in the table.
void writeReasons(sqlite3* db, Catalog& catalog) {
    Insert insert(db, "NORVA_PEC.MOTIVO_DESCLASSIFICACAO", {"CODIGO", "DESCRICAO", "ATIVO"});
    struct Spec {
        int code;
        const char* description;
        int active;
    };
    const Spec specs[] = {
        {101, "PH ACIMA DO LIMITE", 1}, {102, "HEMATOMA", 1},
        {103, "CONTUSÃO", 1},           {104, "CONTAMINAÇÃO GASTROINTESTINAL", 1},
        {105, "ABSCESSO", 1},           {106, "FALHA NO RESFRIAMENTO", 1},
        {107, "SANGRIA DEFICIENTE", 0}, {201, "CISTICERCOSE", 1},
    };
    for (const Spec& s : specs) insert.row({int64_t{s.code}, std::string(s.description), int64_t{s.active}});
    // These codes repeat numbers from the specs above and must change with them. Code 107 is
    // written to the table as inactive and left out of reasonCodes; 101 and 201 have their own
    // fields, so a draw from reasonCodes cannot yield them.
    catalog.phReasonCode = 101;
    catalog.reasonCodes = {102, 103, 104, 105, 106};
    catalog.otherPointReasonCode = 201;
}

}  // namespace

// Appends to the catalog's destinations and typifications, so a second call on the same catalog
// would duplicate them, whereas the reason codes are simply overwritten.
void writeDestinationsAndReasons(sqlite3* db, Catalog& catalog) {
    writeDestinations(db, catalog);
    writeTypifications(db, catalog);
    writeReasons(db, catalog);
}

}  // namespace norva::hostdb::demo
