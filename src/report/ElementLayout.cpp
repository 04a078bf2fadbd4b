#include "report/ElementLayout.h"

#include <QHash>
#include <QRegularExpression>

#include "report/ReportError.h"

namespace norva::report {

// Depth-first walk: an element is added only after the one it names in shiftBelow. If element 0
// shifts below element 2, the order is 2, 0, 1. Unnamed elements cannot be anchors, and of two
// elements with the same name the later one is found.
std::vector<size_t> shiftOrder(const std::vector<std::unique_ptr<Element>>& elements) {
    QHash<QString, size_t> byName;
    for (size_t i = 0; i < elements.size(); ++i)
        if (!elements[i]->name.isEmpty()) byName.insert(elements[i]->name, i);
    std::vector<int> state(elements.size(), 0);  // 0 new, 1 visiting, 2 done
    std::vector<size_t> order;
    std::function<void(size_t)> visit = [&](size_t i) {
        if (state[i] == 2) return;
        // Reaching an element still being visited means the chain has come back to it; an element
        // that names itself ends here too.
        if (state[i] == 1)
            throw ReportError(QStringLiteral("element \"%1\": shiftBelow forms a cycle").arg(elements[i]->name));
        state[i] = 1;
        const QString& anchor = elements[i]->shiftBelow;
        if (!anchor.isEmpty()) {
            auto it = byName.constFind(anchor);
            if (it == byName.constEnd())
                throw ReportError(
                    QStringLiteral("element \"%1\": shiftBelow names \"%2\", which is not in the same band")
                        .arg(elements[i]->name, anchor));
            visit(it.value());
        }
        state[i] = 2;
        order.push_back(i);
    };
    for (size_t i = 0; i < elements.size(); ++i) visit(i);
    return order;
}

ElementLayout::Result ElementLayout::layoutAll(const std::vector<std::unique_ptr<Element>>& elements,
                                               Mm100 designHeight, bool canGrow) {
    // Each element's operations are kept apart so they can be joined in
    // design order: the design's order is the painting order.
    std::vector<std::vector<DrawOp>> perElement(elements.size());
    std::vector<std::vector<size_t>> stretching(elements.size());
    QHash<QString, Mm100> growth;
    Mm100 bottom = designHeight;
    for (size_t i : shiftOrder(elements)) {
        Element& e = *elements[i];
        Mm100 top = e.top;
        if (!e.shiftBelow.isEmpty()) top += growth.value(e.shiftBelow, 0);
        const Mm100 placedBottom = place(e, top, perElement[i], stretching[i]);
        const Mm100 grown = std::max(0, placedBottom - e.bottom());
        growth.insert(e.name, grown);
        // The band grows by as much as its element did, so the space the
        // design leaves under it stays: a wrapped row is as far from the
        // next one as a single-line row is.
        if (canGrow) bottom = std::max({bottom, placedBottom, designHeight + grown});
    }
    Result result;
    result.height = bottom;
    for (size_t i = 0; i < elements.size(); ++i) {
        stretchTo(perElement[i], stretching[i], bottom, designHeight);
        if (!canGrow) keepTextBoxesIn(perElement[i], bottom);
        for (size_t s : stretching[i]) result.stretched.push_back(result.ops.size() + s);
        for (DrawOp& op : perElement[i]) result.ops.push_back(std::move(op));
    }
    return result;
}

// Only the box is cut; text and font stay. A text that starts below the band gets height 0. The
// sum top + height is used because QRect::bottom() is one less.
void ElementLayout::keepTextBoxesIn(std::vector<DrawOp>& ops, Mm100 height) {
    // A band that cannot grow gives a wrapped text no more than its own
    // height: the box says where the text was meant to end, so the fit
    // check finds the lines that run past it.
    for (DrawOp& op : ops)
        if (auto* t = std::get_if<TextOp>(&op); t && t->box.top() + t->box.height() > height)
            t->box.setHeight(std::max(0, height - t->box.top()));
}

void ElementLayout::stretchTo(std::vector<DrawOp>& ops, const std::vector<size_t>& stretching, Mm100 height,
                              Mm100 designHeight) {
    for (size_t index : stretching) {
        DrawOp& op = ops[index];
        if (auto* r = std::get_if<RectOp>(&op)) {
            const Mm100 gap = std::max(0, designHeight - (r->box.top() + r->box.height()));
            r->box.setHeight(std::max(0, height - gap - r->box.top()));
        } else if (auto* l = std::get_if<LineOp>(&op)) {
            const Mm100 gap = std::max(0, designHeight - l->to.y());
            l->to.setY(std::max(l->from.y(), height - gap));
        }
    }
}

Mm100 ElementLayout::place(Element& e, Mm100 top, std::vector<DrawOp>& out, std::vector<size_t>& stretching) {
    if (!e.visible || (e.onlyWhenRepeated && !ctx_.repeatingHeader)) return top;
    ctx_.fire(e.onPrint, nullptr, &e, pipeline_);
    if (!e.visible) return top;
    switch (e.type) {
        case ElementType::Label:
        case ElementType::DataText:
        case ElementType::SystemVariable:
        case ElementType::Calc: return placeText(e, top, out);
        case ElementType::Shape:
            if (e.stretch) stretching.push_back(out.size());
            out.push_back(RectOp{QRect(e.left, top, e.width, e.height), e.penColor, e.penWidth, e.fillColor, e.name});
            return top + e.height;
        case ElementType::Line: {
            if (e.stretch && e.vertical) stretching.push_back(out.size());
            const QPoint from(e.left, top);
            const QPoint to = e.vertical ? QPoint(e.left, top + e.height) : QPoint(e.left + e.width, top);
            out.push_back(LineOp{from, to, e.penColor, e.penWidth, e.name});
            return top + e.height;
        }
        case ElementType::Image: placeImage(e, top, out); return top + e.height;
        case ElementType::Region: return placeRegion(e, top, out, stretching);
        case ElementType::SubReport:
            throw ReportError(QStringLiteral("subreport \"%1\" must sit directly on a band").arg(e.name));
    }
    return top;
}

QString ElementLayout::textOf(Element& e) const {
    switch (e.type) {
        case ElementType::DataText: {
            // Missing pipelines and unknown fields stop the report with the element's name instead
            // of printing an empty text.
            if (!pipeline_) throw ReportError(QStringLiteral("element \"%1\": its report has no pipeline").arg(e.name));
            if (!pipeline_->hasField(e.field))
                throw ReportError(
                    QStringLiteral("element \"%1\": field \"%2\" does not exist in its pipeline").arg(e.name, e.field));
            return formatValue(pipeline_->value(e.field), e.format, e.blankWhenZero, ctx_.format);
        }
        case ElementType::SystemVariable:
            switch (e.variable) {
                case SystemVariable::PrintDate:
                    return formatDateTime(ctx_.printTime, e.format.isEmpty() ? ctx_.format.shortDate : e.format);
                // Counts each use of the page number in the shared context, which a const method
                // can do because ctx_ is a reference. PageCount alone is not counted.
                case SystemVariable::PageNumber: ++ctx_.pageNumberReads; return QString::number(ctx_.pageNumber);
                case SystemVariable::PageCount: return pageCountToken();
                case SystemVariable::PageNofM: {
                    ++ctx_.pageNumberReads;
                    // Plain replacement rather than arg() lets a format leave out either marker or
                    // repeat it.
                    QString f = e.format.isEmpty() ? QStringLiteral("Página %1 de %2") : e.format;
                    return f.replace(QLatin1String("%1"), QString::number(ctx_.pageNumber))
                        .replace(QLatin1String("%2"), pageCountToken());
                }
            }
            return {};
        case ElementType::Calc: {
            double v = 0;
            // Values are keyed by the element's address, so the table must have been filled from
            // these same Element objects. Without a table or an entry the value is 0, which
            // blankWhenZero turns into an empty text.
            if (calcs_)
                if (auto it = calcs_->find(&e); it != calcs_->end()) v = it->second;
            return formatValue(QVariant(v), e.format, e.blankWhenZero, ctx_.format);
        }
        default: return e.text;
    }
}

Mm100 ElementLayout::placeText(Element& e, Mm100 top, std::vector<DrawOp>& out) {
    const QString text = textOf(e);
    Mm100 left = e.left, width = e.width, height = e.height;
    FontSpec font = e.font;
    // The text's lines as painting and the fit check will want them (wrapped
    // to the box when it wraps), kept from the measuring that decides its box
    // so that nothing measures it again; an empty text is never drawn.
    std::shared_ptr<const TextLines> lines;
    Mm100 measuredAt = -1;  // the wrap width `lines` was measured at
    if (e.autoSize) {
        lines = ctx_.measurer.measure(font, text, -1);
        width = lines->width;
        if (e.align == HAlign::Right)
            left = e.right() - width;
        else if (e.align == HAlign::Center)
            left = e.left + (e.width - width) / 2;
    }
    bool wrap = e.wordWrap;
    if (!e.autoSize) {
        checkTextBox(e);
        if (e.minCentiPoints > 0) {
            font = fittingFont(e, text);
            // Shrinking stops at the element's floor so the text stays
            // legible; what is still too wide there wraps and its row grows.
            lines = ctx_.measurer.measure(font, text, -1);
            wrap = wrap || lines->width > width;
        }
        if (wrap) {
            lines = ctx_.measurer.measure(font, text, width);
            measuredAt = width;
            height = std::max(height, lines->height());
        }
    }
    // A text sized to itself may still be marked to wrap (to its own width).
    const Mm100 paintedAt = wrap ? width : -1;
    if (text.isEmpty())
        lines.reset();
    else if (!lines || measuredAt != paintedAt)
        lines = ctx_.measurer.measure(font, text, paintedAt);
    out.push_back(
        TextOp{QRect(left, top, width, height), text, font, e.color, e.align, wrap, e.name, std::move(lines)});
    return top + height;
}

// fittingFont relies on both rules: it scales by the width, and a floor above the design size
// would make its std::max enlarge the font.
void ElementLayout::checkTextBox(const Element& e) {
    if (e.width <= 0)
        throw ReportError(QStringLiteral("element \"%1\": a text needs a width greater than zero").arg(e.name));
    if (e.minCentiPoints > e.font.centiPoints)
        throw ReportError(
            QStringLiteral("element \"%1\": its smallest font size (%2 pt) is above its font size (%3 pt)")
                .arg(e.name)
                .arg(e.minCentiPoints / 100.0)
                .arg(e.font.points()));
}

// The largest size down to the element's floor at which the text fits its
// width: on one line, or with word wrap, with no word wider than the line.
// Widths scale with the size (the fonts are unhinted), so the size is
// computed from one measure and checked, stepping down a tenth of a point
// at a time only where rounding left it a hair too wide.
FontSpec ElementLayout::fittingFont(const Element& e, const QString& text) {
    FontSpec font = e.font;
    // With word wrap only the widest word counts, since the number of lines is dealt with by the
    // height. An empty text has width 0 there and keeps the design font.
    const auto widest = [&](const FontSpec& f) {
        if (!e.wordWrap) return ctx_.measurer.measure(f, text, -1)->width;
        Mm100 w = 0;
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        for (const QString& word : text.split(blanks, Qt::SkipEmptyParts))
            w = std::max(w, ctx_.measurer.measure(f, word, -1)->width);
        return w;
    };
    Mm100 w = widest(font);
    if (w <= e.width) return font;
    constexpr int step = 10;
    // At 1000 centipoints a text 3500 wide in a box of 3000 scales to 857, cut to 850. The
    // division is sound because w is above e.width here, and checkTextBox has made that positive.
    const double scaled = static_cast<double>(font.centiPoints) * e.width / w;
    font.centiPoints = std::max(e.minCentiPoints, static_cast<int>(scaled) / step * step);
    // Stops at the floor even if the text is still too wide, so the returned font does not
    // guarantee a fit.
    for (w = widest(font); w > e.width && font.centiPoints > e.minCentiPoints; w = widest(font))
        font.centiPoints = std::max(e.minCentiPoints, font.centiPoints - step);
    return font;
}

Mm100 ElementLayout::placeRegion(Element& e, Mm100 top, std::vector<DrawOp>& out, std::vector<size_t>& stretching) {
    Result inner = layoutAll(e.children, e.height, true);
    const bool framed = qAlpha(e.penColor) || qAlpha(e.fillColor);
    // A stretching region grows with its band, and what stretches inside it
    // grows along.
    if (e.stretch) {
        if (framed) stretching.push_back(out.size());
        const size_t base = out.size() + (framed ? 1 : 0);
        for (size_t s : inner.stretched) stretching.push_back(base + s);
    }
    if (framed)
        out.push_back(RectOp{QRect(e.left, top, e.width, inner.height), e.penColor, e.penWidth, e.fillColor, e.name});
    for (DrawOp& op : inner.ops) {
        translate(op, e.left, top);
        out.push_back(std::move(op));
    }
    return top + inner.height;
}

void ElementLayout::placeImage(Element& e, Mm100 top, std::vector<DrawOp>& out) {
    if (e.image.isNull()) return;
    QRect box(e.left, top, e.width, e.height);
    // Scales the picture up or down to the largest size that fits the box: a square one in a box
    // of 4000 by 2000 becomes 2000 by 2000, at the top left unless centred. Without keepAspect it
    // fills the box.
    if (e.keepAspect && e.image.width() > 0 && e.image.height() > 0) {
        const QSize fitted = e.image.size().scaled(box.size(), Qt::KeepAspectRatio);
        QRect inner(box.topLeft(), fitted);
        if (e.center) inner.moveCenter(box.center());
        box = inner;
    }
    out.push_back(ImageOp{box, e.image, e.name});
}

}  // namespace norva::report
