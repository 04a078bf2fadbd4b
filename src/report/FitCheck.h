#pragma once

#include <vector>

#include <QString>

#include "report/PageModel.h"
#include "report/TextMeasurer.h"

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

// Every text of a laid-out document that does not fit its box, measured the
// way the page is painted, in page order.
std::vector<CutText> checkFit(const Document& doc, TextMeasurer& measurer);

// "page 3, ppDBText1: wider than its box (needs 21.40 mm, has 19.80 mm): \"...\""
// for a developer's log.
QString describe(const CutText& cut);

}  // namespace norva::report
