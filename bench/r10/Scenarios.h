#pragma once

#include <string>
#include <vector>

namespace norva::bench {

// A stand-in plant day of a given size.
struct Scenario {
    std::string name;
    int headsPerDay = 0;
    int chambers = 0;
};

// S1 3,000 head in 20 chambers, S2 twice the head, S3 twice the chambers,
// S4 the largest day's head (12,000), S5 the most chambers (100).
const std::vector<Scenario>& scenarios();

// The same seed and date every time, so every run measures the same data.
constexpr unsigned kSeed = 8431;
inline const char* kDate = "02/06/2025";

// A built database of a scenario and what the report needs to find its day.
struct BuiltDay {
    std::string connectionFile;
    double line = 0;
};

// Builds the scenario's database in `cacheDir`, or reuses the one built
// there before with the same options.
BuiltDay ensureDay(const Scenario& scenario, const std::string& cacheDir, bool rebuild);

}  // namespace norva::bench
