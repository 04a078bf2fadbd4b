#pragma once

#include <QPageLayout>

#include "report/PageModel.h"

namespace norva::report {

// The paper a page is printed on, without margins. A page of A4's size, either
// way round, asks for A4 by name with its orientation: a print queue offers
// named media, and one without custom sizes would scale or refuse
// "Custom.297x210mm". Any other size stays a custom one.
QPageLayout pageLayoutFor(const Page& page);

}  // namespace norva::report
