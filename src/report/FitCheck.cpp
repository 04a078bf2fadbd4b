#include "report/FitCheck.h"

namespace norva::report {

namespace {

// A hundredth of a millimetre of slack: positions are rounded to whole units
// on both sides of the comparison.
constexpr Mm100 kSlack = 1;

bool cut(const TextOp& t, const Page& page, TextMeasurer& measurer, CutText::Kind& kind)
{
    if (t.text.isEmpty())
        return false;
    const auto lines = measurer.measure(t.font, t.text, t.wrap ? t.box.width() : -1);
    if (page.height > 0 && t.box.top() + lines->height() > page.height + kSlack) {
        kind = CutText::Kind::PastPage;
        return true;
    }
    if (lines->width > t.box.width() + kSlack) {
        kind = CutText::Kind::Wider;
        return true;
    }
    if (t.wrap && lines->height() > t.box.height() + kSlack) {
        kind = CutText::Kind::Taller;
        return true;
    }
    return false;
}

}  // namespace

std::vector<CutText> checkFit(const Document& doc, TextMeasurer& measurer)
{
    std::vector<CutText> found;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        const Page& page = doc.pages[p];
        const int number = static_cast<int>(p) + 1;
        for (const DrawOp& op : page.ops) {
            const auto* t = std::get_if<TextOp>(&op);
            if (!t)
                continue;
            CutText::Kind kind;
            if (cut(*t, page, measurer, kind))
                found.push_back({number, t->source, t->text, kind});
        }
        for (const TextOp& t : page.leftOff)
            found.push_back({number, t.source, t.text, CutText::Kind::PastPage});
    }
    return found;
}

QString describe(const CutText& cut)
{
    const char* what = cut.kind == CutText::Kind::Wider    ? "wider than its box"
                       : cut.kind == CutText::Kind::Taller ? "taller than its box"
                                                           : "past the bottom of the page";
    return QStringLiteral("page %1, %2: %3: \"%4\"").arg(cut.page).arg(cut.element, QLatin1String(what), cut.text);
}

}  // namespace norva::report
