#pragma once

#include <QString>

#include "report/Units.h"

namespace norva::report {

// A printed text that does not show whole: wider than its box, taller than
// its box once wrapped, or running past the bottom of its page; or one drawn
// below the smallest size a record may be read at on paper.
struct CutText {
    enum class Kind { Wider, Taller, PastPage, TooSmall };
    int page = 0;  // from 1
    QString element;
    QString text;
    Kind kind = Kind::Wider;
    // What the text needs and what it has, in hundredths of a millimetre:
    // widths for Wider, heights otherwise (from the box's top); for
    // TooSmall, sizes in hundredths of a point (the floor, the size drawn).
    Mm100 needed = 0;
    Mm100 available = 0;
};

// The smallest size, in hundredths of a point, a printed text may have.
constexpr int kLegibleCentiPoints = 600;

}  // namespace norva::report
