#pragma once

#include <string>
#include <vector>

#include <QString>

#include "reports/ph/DiaR10.h"

namespace norva::r10ph {

// Writes the day as a workbook: "Meias carcaças" (one row per half carcass
// in the report's order), "Totais" (the printed totals) and "pH" (per
// chamber, the distribution in 0.1 steps as a column chart with the
// legend's limits). Texts are always written as texts, never as formulas.
// A text that is not valid UTF-8 is written with its faulty bytes replaced
// (U+FFFD), so that every reader reads the file whole; the places of those
// texts are returned for the caller to report. The file is written whole or
// not at all; throws report::FileError naming the file.
std::vector<std::string> gravarPlanilha(const reports::ph::DiaR10& dia, const QString& arquivo);

}  // namespace norva::r10ph
