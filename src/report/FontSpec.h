#pragma once

#include <QFont>
#include <QHashFunctions>
#include <QString>

namespace norva::report {

// A font as the design names it. Sizes are kept in hundredths of a point so
// specs compare exactly and can key caches.
struct FontSpec {
    QString family = QStringLiteral("Arial");
    int centiPoints = 1000;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    double points() const { return centiPoints / 100.0; }
    // What chooses the face a font is drawn in (family, bold, italic): the
    // size and the underline set to one value, so specs of one face compare
    // equal.
    FontSpec face() const { return FontSpec{family, 1000, bold, italic, false}; }
    // A QFont whose pixel size is the font's size in hundredths of a
    // millimetre: measuring and painting both work in those units.
    QFont toQFont() const;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

// Layout and painting look fonts up hundreds of thousands of times: the
// fields are hashed as they are, no text key is formatted.
inline size_t qHash(const FontSpec& f, size_t seed = 0) {
    return qHashMulti(seed, f.family, f.centiPoints, f.bold, f.italic, f.underline);
}

// Makes "Arial" (and the other classic office faces the designs name)
// resolve to the metric-compatible Liberation faces. Safe to call often.
void installFontSubstitutions();

}  // namespace norva::report
