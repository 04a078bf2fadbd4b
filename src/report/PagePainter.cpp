#include "report/PagePainter.h"

#include <QHash>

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
    OpPainter(QPainter& p, TextMeasurer& m, double scale) : p_(p), measurer_(m), scale_(scale) {}

    void operator()(const TextOp& t) {
        if (t.text.isEmpty()) return;
        const auto lines = linesOf(t, measurer_);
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
    void operator()(const RectOp& r) {
        textPen_ = false;
        p_.setPen(penFor(r.pen, r.penWidth, scale_));
        p_.setBrush(qAlpha(r.fill) ? QBrush(QColor::fromRgba(r.fill)) : QBrush(Qt::NoBrush));
        p_.drawRect(QRectF(r.box));
    }
    void operator()(const LineOp& l) {
        textPen_ = false;
        p_.setPen(penFor(l.pen, l.penWidth, scale_));
        p_.drawLine(QPointF(l.from), QPointF(l.to));
    }
    void operator()(const ImageOp& i) { p_.drawImage(QRectF(i.box), i.image); }

private:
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
    painter.restore();
}

}  // namespace norva::report
