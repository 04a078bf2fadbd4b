// One production line's slaughter day: lots bought from farmers, a record per
// carcass with its typification and per-half destinations, the chamber
// openings that received the halves with their pH, and the anomalies found.
#include <algorithm>
#include <cmath>

#include "hostdb/DemoCatalog.h"
#include "hostdb/SqliteUtil.h"

namespace norva::hostdb::demo {
namespace {

constexpr double kMinute = 1.0 / 1440.0;
constexpr double kHighPh = 6.0;  // above it a half is usually disqualified

struct Lot {
    int64_t id = 0;
    int64_t destinationId = 0;
    int firstSequence = 0, lastSequence = 0;
    double phOffset = 0;  // cattle of one farm and journey behave alike
};

struct Opening {
    int64_t id = 0;
    const Chamber* chamber = nullptr;
    int firstSequence = 0, lastSequence = 0;
};

struct Half {
    char side = 'A';
    double ph = 0;
    std::vector<int> anomalies;
    std::vector<int64_t> conforms;  // destination ids, by priority
};

std::string digits(DemoRandom& random, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += static_cast<char>('0' + random.between(0, 9));
    return text;
}

SqlValue optionalId(int64_t id) { return id ? SqlValue(id) : SqlValue(); }

}  // namespace

struct SlaughterWriter::Impl {
    Impl(sqlite3* db, const Catalog& c)
        : catalog(c),
          order(db, "NORVA_PEC.ORDEM_COMPRA_GADO",
                {"ID_ORDEM_COMPRA_GADO", "CODIGO_EMPRESA", "NUMERO_ORDEM", "DATA_ORDEM", "ID_ENTIDADE_PECUARISTA",
                 "ID_PROPRIEDADE_RURAL", "QUANTIDADE_CABECAS"}),
          lot(db, "NORVA_PEC.LOTE_ABATE",
              {"ID_LOTE_ABATE", "ID_ORDEM_COMPRA_GADO", "ID_LINHA_PRODUCAO", "SEQUENCIA", "DATA", "ID_DESTINO_ABATE",
               "QUANTIDADE_CABECAS"}),
          dia(db, "NORVA_PEC.DIA", {"ID_DIA", "NUMERO_DIA", "DATA_EMISSAO"}),
          record(db, "NORVA_PEC.REGISTRO_ABATE",
                 {"ID_REGISTRO_ABATE", "CODIGO_EMPRESA", "ID_LINHA_PRODUCAO", "ID_LOTE_ABATE", "DATA_ABATE",
                  "SEQUENCIA_ABATE", "NUMERO_BRINCO", "ID_DIA", "ID_TIPIFICACAO", "SEXO", "PESO_BANDA_A",
                  "PESO_BANDA_B", "PROCEDENCIA_PH", "PROCEDENCIA_PH_B", "RESULTADO_CLASSIFICACAO"}),
          recordDestination(db, "NORVA_PEC.DESTINO_REGISTRO_ABATE", {"ID_REGISTRO_ABATE", "BANDA", "ID_DESTINO_ABATE"}),
          anomaly(db, "NORVA_PEC.HISTORICO_ANOMALIA",
                  {"ID_HISTORICO_ANOMALIA", "ID_REGISTRO_ABATE", "PONTO_CONTROLE", "BANDA", "CODIGO_MOTIVO",
                   "DATA_REGISTRO"}),
          opening(db, "NORVA_PEC.HISTORICO_ABERTURA_CAMARA",
                  {"ID_HISTORICO_ABERTURA_CAMARA", "ID_CAMARA", "ID_LINHA_PRODUCAO", "DATA_ABATE",
                   "DATA_ABERTURA_CAMARA", "DATA_FECHAMENTO_CAMARA", "DATA_INICIO_COLETA", "DATA_FIM_COLETA",
                   "MATURACAO", "ID_ENTIDADE_FUNCIONARIO", "OBSERVACAO"}),
          item(db, "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM",
               {"ID_HIST_ABERTURA_CAMARA_ITEM", "ID_HISTORICO_ABERTURA_CAMARA", "ID_REGISTRO_ABATE", "BANDA",
                "VALOR_PH", "RESULTADO_CLASSIFICACAO", "ID_DESTINO_ABATE", "DATA_MEDICAO"}) {}

    std::vector<Lot> writeLots(const DemoLine& line, double day, int heads, DemoRandom& random);
    std::vector<Opening> writeOpenings(const DemoLine& line, double day, int heads, DemoRandom& random);
    void writeCarcass(const DemoLine& line, double day, int sequence, const Lot& lot, const Opening& at,
                      DemoRandom& random);
    Half makeHalf(char side, const Lot& lot, bool matured, bool rendering, DemoRandom& random);
    int64_t destinationFor(const Half& half, const Lot& lot) const;

    const Catalog& catalog;
    Insert order, lot, dia, record, recordDestination, anomaly, opening, item;
    int64_t nextOrder = 1, nextLot = 1, nextDia = 1, nextRecord = 100001, nextAnomaly = 1, nextOpening = 5550,
            nextItem = 1, orderNumber = 30001;
};

std::vector<Lot> SlaughterWriter::Impl::writeLots(const DemoLine& line, double day, int heads, DemoRandom& random) {
    std::vector<double> lotShares;
    for (const Destination& d : catalog.destinations) lotShares.push_back(d.lotShare);
    std::vector<Lot> lots;
    int sequence = 1;
    for (int first = 1; first <= heads; ++sequence) {
        int size = static_cast<int>(random.between(12, 45));
        int last = std::min(heads, first + size - 1);
        const Farm& farm = random.pick(catalog.farms);
        Lot l;
        l.id = nextLot++;
        l.destinationId = catalog.destinations[random.weighted(lotShares)].id;
        l.firstSequence = first;
        l.lastSequence = last;
        l.phOffset = random.normal(0, 0.06);
        int64_t orderId = nextOrder++;
        order.row({orderId, int64_t{line.company}, orderNumber++, day - random.between(3, 12), farm.ownerId, farm.id,
                   int64_t{last - first + 1}});
        lot.row({l.id, orderId, line.id, int64_t{sequence}, day, l.destinationId, int64_t{last - first + 1}});
        lots.push_back(l);
        first = last + 1;
    }
    return lots;
}

// The day's carcasses fill the openings in turn, each taking a share of them
// as its chamber's size says.
std::vector<Opening> SlaughterWriter::Impl::writeOpenings(const DemoLine& line, double day, int heads,
                                                          DemoRandom& random) {
    const Company& company = catalog.company(line.company);
    std::vector<Opening> openings;
    double totalShare = 0;
    for (const Chamber& c : company.chambers) totalShare += c.share;
    double filled = 0;
    int next = 1;
    for (const Chamber& c : company.chambers) {
        for (int k = 0; k < c.openingsPerDay; ++k) {
            filled += c.share / c.openingsPerDay;
            int last = static_cast<int>(std::lround(filled / totalShare * heads));
            Opening o;
            o.id = nextOpening++;
            o.chamber = &c;
            o.firstSequence = next;
            o.lastSequence = last;
            next = std::max(next, last + 1);
            openings.push_back(o);
        }
    }
    // Chambers open from 05:00, 35 minutes apart, closer together on days
    // with so many that the last would open after the day ends.
    const double lastMinute = 23 * 60 + 59;
    const double apart =
        openings.size() < 2
            ? 35.0
            : std::min(35.0, std::floor((lastMinute - 5 * 60) / static_cast<double>(openings.size() - 1)));
    for (size_t k = 0; k < openings.size(); ++k) {
        const Opening& o = openings[k];
        double opened = day + (5 * 60 + apart * static_cast<double>(k)) * kMinute;
        // Now and then a chamber is still cooling: no closing, no collection.
        bool stillCooling = &o == &openings.back() - 2 && random.chance(0.5);
        double closed = opened + random.between(20 * 60, 28 * 60) * kMinute;
        double collectFrom = closed + random.between(10, 40) * kMinute;
        double collectTo = collectFrom + random.between(30, 90) * kMinute;
        SqlValue closing = stillCooling ? SqlValue() : SqlValue(closed);
        SqlValue from = stillCooling ? SqlValue() : SqlValue(collectFrom);
        SqlValue to = stillCooling ? SqlValue() : SqlValue(collectTo);
        int64_t employee = random.chance(0.125) ? 0 : random.pick(company.employees);
        SqlValue note = random.chance(0.1) ? SqlValue(std::string("Porta revisada antes da carga.")) : SqlValue();
        opening.row({o.id, o.chamber->id, line.id, day, opened, closing, from, to,
                     int64_t{o.chamber->maturation ? 1 : 0}, optionalId(employee), note});
    }
    return openings;
}

Half SlaughterWriter::Impl::makeHalf(char side, const Lot& lot, bool matured, bool rendering, DemoRandom& random) {
    Half half;
    half.side = side;
    double ph = random.normal(5.72, 0.12) + lot.phOffset;
    if (random.chance(0.04)) ph += 0.3 + random.unit() * 0.8;  // dark, firm, dry meat
    half.ph = std::round(std::clamp(ph, 5.4, 7.0) * 100.0) / 100.0;
    if (rendering) return half;
    if (half.ph > kHighPh && random.chance(0.85)) half.anomalies.push_back(catalog.phReasonCode);
    if (random.chance(0.05)) {
        const std::vector<double> weights = {0.35, 0.3, 0.15, 0.1, 0.1};
        half.anomalies.push_back(catalog.reasonCodes[random.weighted(weights)]);
        if (random.chance(0.15))  // sometimes the same reason twice
            half.anomalies.push_back(catalog.reasonCodes[random.weighted(weights)]);
    }
    for (const Destination& d : catalog.destinations) {
        if (!d.offered) continue;
        if (!half.anomalies.empty() && !d.acceptsDisqualified) continue;
        if (half.anomalies.empty() && d.onlyDisqualified) continue;
        if ((matured ? d.matured : d.normal).contains(half.ph)) half.conforms.push_back(d.id);
    }
    return half;
}

// The lot's destination when the half conforms to it, else the first one it
// conforms to.
int64_t SlaughterWriter::Impl::destinationFor(const Half& half, const Lot& lot) const {
    for (int64_t id : half.conforms)
        if (id == lot.destinationId) return id;
    return half.conforms.empty() ? lot.destinationId : half.conforms.front();
}

void SlaughterWriter::Impl::writeCarcass(const DemoLine& line, double day, int sequence, const Lot& l,
                                         const Opening& at, DemoRandom& random) {
    std::vector<double> typificationShares;
    for (const Typification& t : catalog.typifications) typificationShares.push_back(t.share);
    const Typification& typification = catalog.typifications[random.weighted(typificationShares)];
    bool matured = at.chamber->maturation;
    Half a = makeHalf('A', l, matured, typification.rendering, random);
    Half b = makeHalf('B', l, matured, typification.rendering, random);

    int64_t destinationA = destinationFor(a, l), destinationB = destinationFor(b, l);
    // Half A's destination is written only when it differs from the lot's or
    // now and then anyway; half B's only when it differs from half A's.
    int64_t procedencia = 0, procedenciaB = 0;
    if (!typification.rendering) {
        if (destinationA != l.destinationId || random.chance(0.5)) procedencia = destinationA;
        if (destinationB != destinationA) procedenciaB = destinationB;
    }
    if (typification.rendering) destinationA = destinationB = l.destinationId;

    std::string classification;
    if (random.chance(0.03))
        classification = "";
    else if (typification.rendering)
        classification = "CD";
    else if (!a.anomalies.empty() || !b.anomalies.empty())
        classification = "DS";
    else
        classification = "EX";

    int64_t diaId = 0;
    if (random.chance(0.75)) {
        diaId = nextDia++;
        dia.row({diaId, "105" + digits(random, 12), day - random.between(30, 200)});
    }
    int64_t id = nextRecord++;
    SqlValue earTag = random.chance(0.95) ? SqlValue("076" + digits(random, 12)) : SqlValue();
    double weightA = std::round(random.normal(128, 14) * 10) / 10;
    double weightB = std::round((weightA + random.normal(0, 1.5)) * 10) / 10;
    record.row({id, int64_t{line.company}, line.id, l.id, day, int64_t{sequence}, earTag, optionalId(diaId),
                typification.id, std::string(typification.id == 3 ? "F" : "M"), weightA, weightB,
                optionalId(procedencia), optionalId(procedenciaB),
                classification.empty() ? SqlValue() : SqlValue(classification)});

    double measured = day + 1 + random.between(6 * 60, 10 * 60) * kMinute;
    for (const Half* half : {&a, &b}) {
        std::string side(1, half->side);
        for (int64_t destination : half->conforms) recordDestination.row({id, side, destination});
        for (int code : half->anomalies)
            anomaly.row({nextAnomaly++, id, std::string("PH"), side, int64_t{code}, measured});
        std::string halfClass = classification.empty()     ? ""
                                : typification.rendering   ? "CD"
                                : !half->anomalies.empty() ? "DS"
                                                           : "EX";
        item.row({nextItem++, at.id, id, int64_t{half->side == 'A' ? 1 : 2}, half->ph,
                  halfClass.empty() ? SqlValue() : SqlValue(halfClass), half->side == 'A' ? destinationA : destinationB,
                  measured});
    }
    if (random.chance(0.02))
        anomaly.row(
            {nextAnomaly++, id, std::string("DIF"), std::string("A"), int64_t{catalog.otherPointReasonCode}, day});
}

SlaughterWriter::SlaughterWriter(sqlite3* db, const Catalog& catalog) : impl_(std::make_unique<Impl>(db, catalog)) {}

SlaughterWriter::~SlaughterWriter() = default;

int64_t SlaughterWriter::writeDay(const DemoLine& line, double day, int heads, DemoRandom& random) {
    std::vector<Lot> lots = impl_->writeLots(line, day, heads, random);
    std::vector<Opening> openings = impl_->writeOpenings(line, day, heads, random);
    size_t lotIndex = 0, openingIndex = 0;
    for (int sequence = 1; sequence <= heads; ++sequence) {
        while (lots[lotIndex].lastSequence < sequence) ++lotIndex;
        while (openings[openingIndex].lastSequence < sequence) ++openingIndex;
        impl_->writeCarcass(line, day, sequence, lots[lotIndex], openings[openingIndex], random);
    }
    return 2 * static_cast<int64_t>(heads);
}

}  // namespace norva::hostdb::demo
