#include "report/DesignFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QSet>

namespace norva::report {

namespace {

void collect(const std::vector<std::unique_ptr<Element>>& elements, QSet<FontSpec>& seen, std::vector<FontSpec>& out);

void collect(const Design& design, QSet<FontSpec>& seen, std::vector<FontSpec>& out) {
    for (const Band* band : design.bands()) collect(band->elements, seen, out);
}

void collect(const std::vector<std::unique_ptr<Element>>& elements, QSet<FontSpec>& seen, std::vector<FontSpec>& out) {
    for (const auto& e : elements) {
        if (e->isText()) {
            const FontSpec face = e->font.face();
            if (!seen.contains(face)) {
                seen.insert(face);
                out.push_back(face);
            }
        }
        collect(e->children, seen, out);
        if (e->subreport) collect(*e->subreport, seen, out);
    }
}

bool sameFamily(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

void checkDesignFonts(const Design& design, const QHash<QString, QString>& allowed) {
    installFontSubstitutions();
    // An accepted substitute is also the one Qt is to take, after the
    // metric-compatible face: left to itself it picks any face it likes
    // (DejaVu Math for Arial, where only DejaVu is installed).
    for (auto it = allowed.constBegin(); it != allowed.constEnd(); ++it) QFont::insertSubstitution(it.key(), *it);
    QSet<FontSpec> seen;
    std::vector<FontSpec> faces;
    collect(design, seen, faces);
    if (faces.empty()) return;
    if (QFontDatabase::families().isEmpty()) throw FontError(faces.front().family, QString());
    for (const FontSpec& face : faces) {
        const QString resolved = QFontInfo(face.toQFont()).family();
        const QStringList accepted = QStringList{face.family} + QFont::substitutes(face.family);
        bool ok = false;
        for (const QString& family : accepted) ok = ok || sameFamily(resolved, family);
        if (!ok) throw FontError(face.family, resolved);
    }
}

}  // namespace norva::report
