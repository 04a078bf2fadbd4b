#include "report/PagePainter.h"

#include <map>

#include <QHash>
#include <QPainterPath>

namespace norva::report {

QPen penFor(QRgb color, Mm100 width, double devicePixelsPerUnit) {
    if (qAlpha(color) == 0) return Qt::NoPen;
    QPen pen{QColor::fromRgba(color)};
    if (width <= 0 || width * devicePixelsPerUnit < 1.0) {
        pen.setWidth(0);
        pen.setCosmetic(true);
    } else {
        pen.setWidthF(width);
        pen.setCosmetic(false);
    }
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

namespace {

class OpPainter {
public:
    OpPainter(QPainter& p, TextMeasurer& m, double scale) : p_(p), measurer_(m), scale_(scale) {
        fills_.setFillRule(Qt::WindingFill);
    }

    void operator()(const TextOp& t) {
        if (t.text.isEmpty()) return;
        flushFills();
        const auto lines = measurer_.measure(t.font, t.text, t.wrap ? t.box.width() : -1);
        // Font and pen changes are not free on a PDF page; most texts share them.
        if (!(t.font == currentFont_)) {
            p_.setFont(fontFor(t.font));
            currentFont_ = t.font;
        }
        if (!textPen_ || t.color != currentInk_) {
            p_.setPen(QColor::fromRgba(t.color));
            currentInk_ = t.color;
            textPen_ = true;
        }
        // Never clipped: a text too big for its box shows whole, running over
        // its neighbours, where a clipped one could read as another value.
        // The fit check names every such text.
        for (size_t i = 0; i < lines->lines.size(); ++i) {
            const Mm100 w = lines->lineWidths[i];
            Mm100 x = t.box.left();
            if (t.align == HAlign::Right)
                x = t.box.left() + t.box.width() - w;
            else if (t.align == HAlign::Center)
                x = t.box.left() + (t.box.width() - w) / 2;
            const Mm100 top = t.box.top() + static_cast<Mm100>(i) * lines->lineHeight;
            if (i < lines->glyphs.size()) {
                for (const QGlyphRun& run : lines->glyphs[i]) p_.drawGlyphRun(QPointF(x, top), run);
            } else {
                p_.drawText(QPointF(x, top + lines->ascent), lines->lines[i]);
            }
        }
    }
    // Boxes and lines that look alike go out as one path: a PDF page pays
    // for every separate shape in operators and painter state, and a table
    // draws thousands of borders in a few pens. Outlines and lines are drawn
    // last, over the page's fills and texts, one path per pen; a run of
    // fills of one colour is one path, drawn before what comes after it.
    // A box both filled and outlined is drawn on its own, in its place.
    void operator()(const RectOp& r) {
        const bool outlined = qAlpha(r.pen) != 0;
        const bool filled = qAlpha(r.fill) != 0;
        if (outlined && filled) {
            flushFills();
            setPen(r.pen, r.penWidth);
            p_.setBrush(QBrush(QColor::fromRgba(r.fill)));
            p_.drawRect(QRectF(r.box));
        } else if (filled) {
            if (r.fill != fillColor_) flushFills();
            fillColor_ = r.fill;
            fills_.addRect(QRectF(r.box));
        } else if (outlined) {
            outlineFor(r.pen, r.penWidth).addRect(QRectF(r.box));
        }
    }
    void operator()(const LineOp& l) {
        if (qAlpha(l.pen) == 0) return;
        QPainterPath& path = outlineFor(l.pen, l.penWidth);
        path.moveTo(QPointF(l.from));
        path.lineTo(QPointF(l.to));
    }
    void operator()(const ImageOp& i) {
        flushFills();
        p_.drawImage(QRectF(i.box), i.image);
    }

    // What is still gathered, at the end of the page.
    void finish() {
        flushFills();
        p_.setBrush(Qt::NoBrush);
        for (const auto& [pen, path] : outlines_) {
            setPen(pen.color, pen.width);
            p_.drawPath(path);
        }
        outlines_.clear();
    }

private:
    struct Outline {
        QRgb color;
        Mm100 width;
        bool operator<(const Outline& o) const { return color != o.color ? color < o.color : width < o.width; }
    };

    QPainterPath& outlineFor(QRgb color, Mm100 width) { return outlines_[Outline{color, width}]; }

    void flushFills() {
        if (fills_.isEmpty()) return;
        textPen_ = false;
        p_.setPen(Qt::NoPen);
        p_.setBrush(QBrush(QColor::fromRgba(fillColor_)));
        p_.drawPath(fills_);
        fills_.clear();
        // Overlapping boxes of one colour fill their union, with no holes.
        fills_.setFillRule(Qt::WindingFill);
    }

    void setPen(QRgb color, Mm100 width) {
        textPen_ = false;
        p_.setPen(penFor(color, width, scale_));
    }

    const QFont& fontFor(const FontSpec& fontSpec) {
        auto it = fonts_.find(fontSpec);
        if (it == fonts_.end()) it = fonts_.insert(fontSpec, fontSpec.toQFont());
        return it.value();
    }

    QPainter& p_;
    TextMeasurer& measurer_;
    double scale_;
    QHash<FontSpec, QFont> fonts_;
    FontSpec currentFont_{QString(), 0, false, false, false};
    QRgb currentInk_ = 0;
    bool textPen_ = false;
    QRgb fillColor_ = 0;
    QPainterPath fills_;
    std::map<Outline, QPainterPath> outlines_;  // in a fixed order: the same page, the same bytes
};

}  // namespace

void paintPage(QPainter& painter, const Page& page, TextMeasurer& measurer, double pixelsPerMm, QPointF origin,
               double zoom) {
    const double scale = pixelsPerMm * zoom / 100.0;  // device pixels per hundredth of a millimetre
    painter.save();
    painter.translate(origin);
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    OpPainter op(painter, measurer, scale);
    for (const DrawOp& d : page.ops) std::visit(op, d);
    op.finish();
    painter.restore();
}

}  // namespace norva::report
