#pragma once

#include <QString>

#include "reports/ph/DiaR10.h"

namespace norva::r10ph {

// Writes the day as a workbook: "Meias carcaças" (one row per half carcass
// in the report's order), "Totais" (the printed totals) and "pH" (per
// chamber, the distribution in 0.1 steps as a column chart with the
// legend's limits). Texts are always written as texts, never as formulas.
// The file is written whole or not at all; throws report::FileError naming
// the file.
void gravarPlanilha(const reports::ph::DiaR10& dia, const QString& arquivo);

}  // namespace norva::r10ph
