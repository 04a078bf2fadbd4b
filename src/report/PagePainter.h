#pragma once

#include <QPainter>

#include "report/PageModel.h"
#include "report/TextMeasurer.h"

namespace norva::report {

// Paints one page of the model on any device: screen, printer, PDF, image.
// `pixelsPerMm` is the device's resolution; the page's top-left corner goes
// to `origin` (device pixels) and `zoom` scales it.
void paintPage(QPainter& painter, const Page& page, TextMeasurer& measurer, double pixelsPerMm, QPointF origin = {},
               double zoom = 1.0);

// The pen an operation is painted with: hairlines, and lines thinner than a
// device pixel at this zoom, are cosmetic so that they never vanish.
QPen penFor(QRgb color, Mm100 width, double devicePixelsPerUnit);

}  // namespace norva::report
