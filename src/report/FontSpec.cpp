#include "report/FontSpec.h"

#include <cmath>

#include "report/Units.h"

namespace norva::report {

QFont FontSpec::toQFont() const {
    installFontSubstitutions();
    QFont f(family);
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(pointsToUnits(points())))));
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // Hinting snaps glyph widths to the pixel grid of one size; we measure
    // once and paint at any zoom, so widths must scale linearly.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    return f;
}

void installFontSubstitutions() {
    static const bool done = [] {
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Helvetica"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
        QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
        QFont::insertSubstitution(QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"));
        return true;
    }();
    (void)done;
}

}  // namespace norva::report
