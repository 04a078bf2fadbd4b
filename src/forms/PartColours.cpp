#include "forms/PartColours.h"

#include <algorithm>
#include <cmath>

#include <QPalette>
#include <QWidget>

namespace norva::forms {

namespace {

constexpr double kReadable = 4.5;

double channel(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

double luminance(const QColor& c) {
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

}  // namespace

double contrastRatio(const QColor& a, const QColor& b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor& partColour, const QColor& background) {
    if (background.lightnessF() >= 0.5 || contrastRatio(partColour, background) >= kReadable) return partColour;
    const QColor hsl = partColour.toHsl();
    // An achromatic colour (black) has no hue of its own: keep it grey.
    const float hue = hsl.hslHueF() < 0 ? 0 : hsl.hslHueF();
    for (float lightness = float(hsl.lightnessF()); lightness <= 1.0f; lightness += 0.01f) {
        const QColor lighter = QColor::fromHslF(hue, hsl.hslSaturationF(), std::min(lightness, 1.0f));
        if (contrastRatio(lighter, background) >= kReadable) return lighter;
    }
    return Qt::white;
}

void setTextColour(QWidget* widget, const QColor& partColour) {
    QPalette palette = widget->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        const QColor background = palette.color(group, QPalette::Window);
        palette.setColor(group, QPalette::WindowText, readableOn(partColour, background));
    }
    widget->setPalette(palette);
}

}  // namespace norva::forms
