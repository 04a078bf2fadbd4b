#pragma once

#include <cmath>

namespace norva::report {

// Every position and size in the engine is a whole number of hundredths of a
// millimetre. Adding integers never drifts, so the 3000th row of a column sits
// exactly where the design says, which floating-point sums do not guarantee.
using Mm100 = int;

inline Mm100 mmToUnits(double mm) { return static_cast<Mm100>(std::lround(mm * 100.0)); }
inline double unitsToMm(Mm100 u) { return u / 100.0; }

// One typographic point is 1/72 inch = 25.4/72 mm.
inline double pointsToUnits(double pt) { return pt * 2540.0 / 72.0; }

}  // namespace norva::report
