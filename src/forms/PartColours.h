#pragma once

#include <QColor>

class QWidget;

namespace norva::forms {

// WCAG contrast ratio of two colours (1 to 21).
double contrastRatio(const QColor& a, const QColor& b);

// A colour the forms were drawn with (black text, navy captions, red for an
// inactive row), as it is to be shown on `background`: unchanged on a light
// background; on a dark one, the same hue made lighter until it reaches a
// contrast of 4.5:1 against it.
QColor readableOn(const QColor& partColour, const QColor& background);

// Sets a control's text colour (window text and text) to the part's colour
// made readable on the control's own background.
void setTextColour(QWidget* widget, const QColor& partColour);

}  // namespace norva::forms
