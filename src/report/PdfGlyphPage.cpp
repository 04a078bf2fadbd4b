#include <algorithm>

#include <QGlyphRun>

#include "report/PdfGlyphPage.h"

namespace norva::report {

void DocumentGlyphs::add(const Document& doc, size_t first, size_t last, TextMeasurer& measurer) {
    for (size_t i = first; i < last && i < doc.pages.size(); ++i)
        for (const DrawOp& op : doc.pages[i].ops)
            if (const auto* text = std::get_if<TextOp>(&op); text && !text->text.isEmpty())
                add(text->font, linesOf(*text, measurer));
}

void DocumentGlyphs::add(const FontSpec& font, const std::shared_ptr<const TextLines>& measured) {
    // Most texts of a day repeat: each measured text is read once (and kept,
    // so that no other text is ever met at its address).
    if (seenTexts_.contains(measured.get())) return;
    seenTexts_.insert(measured.get());
    keptTexts_.push_back(measured);
    const TextLines& lines = *measured;
    for (size_t i = 0; i < lines.lines.size(); ++i) {
        if (i >= lines.glyphs.size()) {
            unshaped_.emplace_back(font, lines.lines[i]);
            continue;
        }
        for (const QGlyphRun& run : lines.glyphs[i]) {
            const QRawFont raw = run.rawFont();
            auto it = std::find_if(fonts_.begin(), fonts_.end(), [&](const FontGlyphs& f) { return f.font == raw; });
            if (it == fonts_.end()) it = fonts_.insert(fonts_.end(), FontGlyphs{raw, {}, {}});
            for (const quint32 glyph : run.glyphIndexes())
                if (!it->seen.contains(glyph)) {
                    it->seen.insert(glyph);
                    it->glyphs.append(glyph);
                }
        }
    }
}

void DocumentGlyphs::paint(QPainter& painter) const {
    for (const FontGlyphs& f : fonts_) {
        QGlyphRun run;
        run.setRawFont(f.font);
        run.setGlyphIndexes(f.glyphs);
        QList<QPointF> positions;
        positions.reserve(f.glyphs.size());
        for (qsizetype i = 0; i < f.glyphs.size(); ++i) positions.append(QPointF(10.0 * double(i % 50), 0));
        run.setPositions(positions);
        painter.drawGlyphRun(QPointF(0, 100), run);
    }
    for (const auto& [font, text] : unshaped_) {
        painter.setFont(font.toQFont());
        painter.drawText(QPointF(0, 200), text);
    }
}

}  // namespace norva::report
