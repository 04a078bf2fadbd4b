#pragma once

// What the demo's reference data holds, kept in memory so the slaughter
// generator can draw from it without reading the database back.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hostdb/DemoPlant.h"
#include "hostdb/DemoRandom.h"

struct sqlite3;

namespace norva::hostdb::demo {

// The user the demo connects as.
inline constexpr const char* kDemoUser = "QUALIDADE";

struct PhRange {
    std::optional<double> minimum, maximum;
    bool contains(double ph) const { return (!minimum || ph >= *minimum) && (!maximum || ph <= *maximum); }
};

struct Destination {
    int64_t id = 0;
    std::string sigla;
    PhRange normal, matured;
    bool acceptsDisqualified = false;  // a half with an anomaly still goes there
    bool onlyDisqualified = false;     // only such halves go there
    bool offered = true;               // active, for slaughter ('P'), classified
    double lotShare = 0;               // how often a lot is bought for it
};

struct Chamber {
    int64_t id = 0;
    bool maturation = false;
    double share = 1;  // part of the day's carcasses it receives
    int openingsPerDay = 1;
};

struct Typification {
    int64_t id = 0;
    bool rendering = false;
    double share = 0;
};

struct Farm {
    int64_t id = 0;
    int64_t ownerId = 0;
};

struct Company {
    int code = 0;
    std::vector<Chamber> chambers;
    std::vector<int64_t> employees;
};

struct Catalog {
    std::vector<Company> companies;
    std::vector<DemoLine> slaughterLines;
    std::vector<Destination> destinations;
    std::vector<Typification> typifications;
    std::vector<Farm> farms;
    std::vector<int> reasonCodes;  // disqualifications seen at the pH point
    int phReasonCode = 0;          // pH out of range
    int otherPointReasonCode = 0;  // recorded at another control point
    const Company& company(int code) const;
};

// Companies, lines, chambers, warehouses, people, farms, destinations,
// typifications, reasons and parameters.
Catalog writeReferenceData(sqlite3* db, DemoRandom& random, const DemoOptions& options);
void writeDestinationsAndReasons(sqlite3* db, Catalog& catalog);

// Lots, purchase orders, slaughter records, chamber openings with their half
// carcasses, destinations and anomalies for one line and one day. Returns the
// number of half carcasses written.
class SlaughterWriter {
public:
    SlaughterWriter(sqlite3* db, const Catalog& catalog);
    ~SlaughterWriter();
    int64_t writeDay(const DemoLine& line, double day, int heads, DemoRandom& random);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace norva::hostdb::demo
