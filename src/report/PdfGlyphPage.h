#pragma once

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

#include <QList>
#include <QPainter>
#include <QRawFont>
#include <QSet>
#include <QString>

#include "report/FontSpec.h"
#include "report/PageModel.h"
#include "report/TextMeasurer.h"

namespace norva::report {

// Every glyph the texts of some pages use, font by font in the order first
// met. A PDF writer embeds each font as the subset of glyphs drawn with it,
// numbered as they come; two writers that both begin by drawing the same
// glyphs in the same order embed each font as the same bytes, so the parts
// they paint can share one copy when they are joined.
class DocumentGlyphs {
public:
    // Adds the glyphs of pages [first, last), measured by `measurer`.
    void add(const Document& doc, size_t first, size_t last, TextMeasurer& measurer);
    // Adds the glyphs of one measured text.
    void add(const FontSpec& font, const std::shared_ptr<const TextLines>& lines);
    // Draws them all, anywhere on the current page: a page made to be
    // dropped when the parts are joined.
    void paint(QPainter& painter) const;

private:
    struct FontGlyphs {
        QRawFont font;
        QList<quint32> glyphs;
        QSet<quint32> seen;
    };
    std::vector<FontGlyphs> fonts_;
    // Texts a measurer without real fonts left to the painter to shape.
    std::vector<std::pair<FontSpec, QString>> unshaped_;
    QSet<const TextLines*> seenTexts_;
    std::vector<std::shared_ptr<const TextLines>> keptTexts_;
};

}  // namespace norva::report
