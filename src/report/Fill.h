#pragma once

#include "report/Units.h"

namespace norva::report {

// The one answer every filler gives, band or (sub)report: it was handed the
// space from some top down to a bottom, and it either finished there (using
// `height`), or filled it and has more for the next page (Overflow), or could
// place nothing at all and left the space untouched (NoFit).
struct FillResult {
    enum Status { Finished, Overflow, NoFit } status = Finished;
    Mm100 height = 0;

    static FillResult finished(Mm100 h) { return {Finished, h}; }
    static FillResult overflow(Mm100 h) { return {Overflow, h}; }
    static FillResult noFit() { return {NoFit, 0}; }
};

// "Fresh" space is the top of a page (or of a column of one) where nothing but
// repeated headers stands. A filler given fresh space always places
// something, cutting it at the bottom if it is taller than the space: moving
// it on could not give it more room, and this is what ends every layout.

}  // namespace norva::report
