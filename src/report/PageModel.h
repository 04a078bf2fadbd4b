#pragma once

#include <memory>
#include <optional>
#include <variant>
#include <vector>

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include "report/CutText.h"
#include "report/FontSpec.h"
#include "report/Units.h"

namespace norva::report {

// One byte: a day holds hundreds of thousands of drawn texts.
enum class HAlign : quint8 { Left, Center, Right };

struct TextLines;

// Draw operations, all in hundredths of a millimetre from the page's top-left
// corner. `source` names the design element that produced the operation, so
// tests and handlers can find what an element printed.
struct TextOp {
    QRect box;
    QString text;
    FontSpec font;
    QRgb color = 0xff000000;
    HAlign align = HAlign::Left;
    bool wrap = false;
    QString source;
    // The lines layout measured the text into (for its font, and its box's
    // width when it wraps), so painting and the fit check do not measure it
    // again. Whoever changes the text, font, width or wrap after layout
    // resets it; without it the text is measured when drawn.
    std::shared_ptr<const TextLines> lines;
};

// penWidth 0 is a hairline: painted with a cosmetic pen one device pixel wide.
struct RectOp {
    QRect box;
    QRgb pen = 0xff000000;  // alpha 0: no border
    Mm100 penWidth = 0;
    QRgb fill = 0;  // alpha 0: no fill
    QString source;
};

struct LineOp {
    QPoint from;
    QPoint to;
    QRgb pen = 0xff000000;
    Mm100 penWidth = 0;
    QString source;
};

struct ImageOp {
    QRect box;
    QImage image;
    QString source;
};

using DrawOp = std::variant<TextOp, RectOp, LineOp, ImageOp>;

// Where a band (or a piece of one) landed: what layout tests read.
struct BandMark {
    QString band;
    int column = 0;
    QRect box;
};

struct Page {
    Mm100 width = 0;
    Mm100 height = 0;
    std::vector<DrawOp> ops;
    std::vector<BandMark> bands;
    // Texts of a band taller than a whole page that could not be printed on
    // it (the band is printed from its top); the fit check reports them.
    std::vector<TextOp> leftOff;
};

// What a file of the report says about itself beyond its pages (a PDF's
// document information and XMP metadata). Empty fields are left out.
struct DocumentInfo {
    QString subject;
    QString keywords;
    QString author;
    QString creator;
};

class InstalledFonts;

struct Document {
    QString title;
    QDateTime created;
    DocumentInfo info;
    std::vector<Page> pages;
    // Fonts the document brought with it (an archive's own), installed for
    // as long as a copy of the document lives; its texts name them.
    std::shared_ptr<const InstalledFonts> fonts;
    // The texts that do not show whole, found as the layout finished; unset
    // for a document that did not come whole out of layout (an archive's, one
    // cut short).
    std::optional<std::vector<CutText>> cutTexts;
};

// The token a "page count" text carries until the last page is known.
inline QString pageCountToken() { return QStringLiteral("\u0001pages\u0001"); }

void translate(DrawOp& op, int dx, int dy);
QRect boundsOf(const DrawOp& op);
const QString& sourceOf(const DrawOp& op);

}  // namespace norva::report
