#pragma once

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "ScenarioRun.h"

namespace norva::bench {

struct NamedRun {
    std::string name;
    RunFigures figures;
};

struct Results {
    std::vector<NamedRun> runs;  // S1 (with the floors), S2, S3
    NamedRun delayed;            // S1 with the per-statement delay
    int rounds = 1;              // each figure is the median of this many runs, taken turn about
    const RunFigures* find(const std::string& name) const;
};

// The per-scenario table, the floors and the targets with PASS or FAIL.
void printResults(std::ostream& out, const Results& results);
bool allTargetsMet(const Results& results);

// The wall and its stages of S1 on each number of cores (medians of `rounds`).
void printScaling(std::ostream& out, const std::vector<std::pair<int, RunFigures>>& byCores, int rounds);

}  // namespace norva::bench
