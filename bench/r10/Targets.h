#pragma once

#include <ostream>
#include <string>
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
    const RunFigures* find(const std::string& name) const;
};

// The per-scenario table, the floors and the targets with PASS or FAIL.
void printResults(std::ostream& out, const Results& results);
bool allTargetsMet(const Results& results);

}  // namespace norva::bench
