#include "report/PageLayoutFor.h"

#include <cstdlib>

#include <QPageSize>

namespace norva::report {

namespace {

// A millimetre either way: designs round A4 to whole millimetres.
bool near(Mm100 a, Mm100 b) { return std::abs(a - b) <= 100; }

}  // namespace

QPageLayout pageLayoutFor(const Page& page) {
    const QMarginsF none(0, 0, 0, 0);
    const Mm100 shortSide = mmToUnits(210), longSide = mmToUnits(297);
    if (near(page.width, longSide) && near(page.height, shortSide))
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape, none, QPageLayout::Millimeter);
    if (near(page.width, shortSide) && near(page.height, longSide))
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, none, QPageLayout::Millimeter);
    const QPageSize size(QSizeF(unitsToMm(page.width), unitsToMm(page.height)), QPageSize::Millimeter);
    return QPageLayout(size, QPageLayout::Portrait, none, QPageLayout::Millimeter);
}

}  // namespace norva::report
