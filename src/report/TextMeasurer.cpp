#include "report/TextMeasurer.h"

#include <cmath>
#include <mutex>

#include <QFontMetricsF>
#include <QHash>
#include <QTextLayout>

#include "report/PageModel.h"

namespace norva::report {

namespace {

Mm100 roundUnits(qreal v) { return static_cast<Mm100>(std::lround(v)); }

void addParagraph(const QFont& font, const QFontMetricsF& fm, const QString& paragraph, Mm100 wrapWidth,
                  TextLines& out) {
    if (paragraph.isEmpty()) {
        out.lines.push_back(paragraph);
        out.lineWidths.push_back(0);
        out.glyphs.emplace_back();
        return;
    }
    QTextLayout layout(paragraph, font);
    QTextOption option;
    option.setWrapMode(wrapWidth < 0 ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        if (wrapWidth >= 0) line.setLineWidth(wrapWidth);
        QString text = paragraph.mid(line.textStart(), line.textLength());
        while (text.endsWith(QLatin1Char(' '))) text.chop(1);
        out.lines.push_back(text);
        out.lineWidths.push_back(roundUnits(fm.horizontalAdvance(text)));
    }
    layout.endLayout();
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        QList<QGlyphRun> runs = line.glyphRuns();
        for (QGlyphRun& run : runs) {
            QList<QPointF> positions = run.positions();
            for (QPointF& p : positions) p -= QPointF(line.x(), line.y());
            run.setPositions(positions);
        }
        out.glyphs.push_back(std::move(runs));
    }
}

void finish(TextLines& t) {
    for (Mm100 w : t.lineWidths) t.width = std::max(t.width, w);
}

}  // namespace

std::shared_ptr<const TextLines> linesOf(const TextOp& text, TextMeasurer& measurer) {
    if (text.lines) return text.lines;
    return measurer.measure(text.font, text.text, text.wrap ? text.box.width() : -1);
}

struct QtTextMeasurer::Cache {
    std::mutex mutex;
    QHash<TextKey, std::shared_ptr<const TextLines>> entries;
    QHash<FontSpec, QFont> fonts;
};

QtTextMeasurer::QtTextMeasurer() : cache_(std::make_unique<Cache>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

QtTextMeasurer& QtTextMeasurer::shared() {
    static QtTextMeasurer instance;
    return instance;
}

size_t QtTextMeasurer::cacheSize() const { return static_cast<size_t>(cache_->entries.size()); }

std::shared_ptr<const TextLines> QtTextMeasurer::measure(const FontSpec& fontSpec, const QString& text,
                                                         Mm100 wrapWidth) {
    const TextKey key{fontSpec, wrapWidth, text};
    std::lock_guard lock(cache_->mutex);
    if (auto it = cache_->entries.constFind(key); it != cache_->entries.constEnd()) return it.value();

    auto fontIt = cache_->fonts.find(fontSpec);
    if (fontIt == cache_->fonts.end()) fontIt = cache_->fonts.insert(fontSpec, fontSpec.toQFont());
    const QFont& font = fontIt.value();
    QFontMetricsF fm(font);

    auto result = std::make_shared<TextLines>();
    result->lineHeight = roundUnits(fm.height());
    result->ascent = roundUnits(fm.ascent());
    for (const QString& paragraph : text.split(QLatin1Char('\n')))
        addParagraph(font, fm, paragraph, wrapWidth, *result);
    if (result->glyphs.size() != result->lines.size()) result->glyphs.clear();
    finish(*result);
    // A design's texts repeat (captions, status words, the same pH values),
    // so the cache stays small; the bound only guards against a runaway.
    if (cache_->entries.size() > 200000) cache_->entries.clear();
    cache_->entries.insert(key, result);
    return result;
}

Mm100 FixedTextMeasurer::charWidth(const FontSpec& font) { return roundUnits(pointsToUnits(font.points()) * 0.5); }

Mm100 FixedTextMeasurer::lineHeight(const FontSpec& font) { return roundUnits(pointsToUnits(font.points()) * 1.2); }

std::shared_ptr<const TextLines> FixedTextMeasurer::measure(const FontSpec& font, const QString& text,
                                                            Mm100 wrapWidth) {
    auto result = std::make_shared<TextLines>();
    const Mm100 cw = charWidth(font);
    result->lineHeight = lineHeight(font);
    result->ascent = result->lineHeight * 4 / 5;
    const int perLine = wrapWidth < 0 ? -1 : std::max(1, wrapWidth / std::max(1, cw));
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        if (perLine < 0 || paragraph.size() <= perLine) {
            result->lines.push_back(paragraph);
            continue;
        }
        // Greedy word wrap; a word longer than a line is cut.
        QString line;
        for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            QString rest = word;
            while (!rest.isEmpty()) {
                const QString candidate = line.isEmpty() ? rest : line + QLatin1Char(' ') + rest;
                if (candidate.size() <= perLine) {
                    line = candidate;
                    rest.clear();
                } else if (line.isEmpty()) {
                    result->lines.push_back(rest.left(perLine));
                    rest = rest.mid(perLine);
                } else {
                    result->lines.push_back(line);
                    line.clear();
                }
            }
        }
        result->lines.push_back(line);
    }
    for (const QString& l : result->lines) result->lineWidths.push_back(static_cast<Mm100>(l.size()) * cw);
    finish(*result);
    return result;
}

}  // namespace norva::report
