#pragma once

#include <memory>
#include <vector>

#include <QGlyphRun>
#include <QString>

#include "report/FontSpec.h"
#include "report/Units.h"

namespace norva::report {

// A text broken into the lines it prints on, with the metrics needed to place
// them. All sizes in hundredths of a millimetre.
struct TextLines {
    std::vector<QString> lines;
    std::vector<Mm100> lineWidths;
    Mm100 width = 0;  // widest line
    Mm100 lineHeight = 0;
    Mm100 ascent = 0;
    // Shaped glyphs of each line, positioned from the line's top-left corner,
    // so painting does not shape the same text again. Empty when the
    // measurer has no real fonts; painting then draws the text itself.
    std::vector<QList<QGlyphRun>> glyphs;
    Mm100 height() const { return lineHeight * static_cast<Mm100>(std::max<size_t>(1, lines.size())); }
};

// What a measured text is known by: its font, its wrap width (negative: no
// wrapping) and the text, hashed as they are.
struct TextKey {
    FontSpec font;
    Mm100 wrapWidth = 0;
    QString text;
    bool operator==(const TextKey&) const = default;
};

inline size_t qHash(const TextKey& k, size_t seed = 0) { return qHashMulti(seed, k.font, k.wrapWidth, k.text); }

// The one text-measuring service of the engine: layout asks it how tall a
// wrapped text is, painting asks it where each line goes, and both get the
// same answer.
class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // wrapWidth < 0: one line per hard line break, no wrapping.
    virtual std::shared_ptr<const TextLines> measure(const FontSpec& font, const QString& text, Mm100 wrapWidth) = 0;
};

struct TextOp;

// A drawn text's lines: those layout measured it into when it has them, else
// measured now, as painting measures it (wrapped to its box when it wraps).
std::shared_ptr<const TextLines> linesOf(const TextOp& text, TextMeasurer& measurer);

// Measures with the real fonts through QTextLayout and keeps what it measured.
class QtTextMeasurer : public TextMeasurer {
public:
    QtTextMeasurer();
    ~QtTextMeasurer() override;
    std::shared_ptr<const TextLines> measure(const FontSpec& font, const QString& text, Mm100 wrapWidth) override;
    size_t cacheSize() const;

    // The measurer shared by everything that does not bring its own.
    static QtTextMeasurer& shared();

private:
    struct Cache;
    std::unique_ptr<Cache> cache_;
};

// Every character as wide as half the font size, lines 1.2 times the size:
// layout tests use it so their expectations do not depend on installed fonts.
class FixedTextMeasurer : public TextMeasurer {
public:
    std::shared_ptr<const TextLines> measure(const FontSpec& font, const QString& text, Mm100 wrapWidth) override;
    static Mm100 charWidth(const FontSpec& font);
    static Mm100 lineHeight(const FontSpec& font);
};

}  // namespace norva::report
