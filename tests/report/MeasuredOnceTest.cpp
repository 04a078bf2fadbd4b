// Each text is measured once, in layout: its lines travel with it in the page
// model, and painting and the fit check use them instead of measuring again,
// with the same result as if they measured.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "LayoutTestUtil.h"
#include "report/FitCheck.h"
#include "report/PagePainter.h"

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace norva::report::test {
namespace {

// Counts what it is asked to measure, measuring with fixed metrics.
class CountingMeasurer : public TextMeasurer {
public:
    std::shared_ptr<const TextLines> measure(const FontSpec& font, const QString& text, Mm100 wrapWidth) override {
        ++calls;
        return fixed.measure(font, text, wrapWidth);
    }
    FixedTextMeasurer fixed;
    int calls = 0;
};

// Wrapped, too wide, sized to its text, shrunk, and the page count.
const char* kTexts = R"({"name": "m", "pipeline": "rows",
  "page": {"paper": "custom", "width": 100, "height": 60, "margins": 0},
  "bands": [
    {"type": "detail", "name": "row", "height": 10, "canGrow": true, "elements": [
      {"type": "dataText", "name": "wrapped", "field": "W", "left": 0, "top": 0, "width": 20, "height": 4,
       "wordWrap": true, "font": {"size": 10}},
      {"type": "dataText", "name": "wide", "field": "N", "left": 25, "top": 0, "width": 3, "height": 4,
       "font": {"size": 10}},
      {"type": "dataText", "name": "sized", "field": "W", "left": 30, "top": 0, "width": 10, "height": 4,
       "autoSize": true, "font": {"size": 10}},
      {"type": "dataText", "name": "shrunk", "field": "W", "left": 60, "top": 0, "width": 30, "height": 4,
       "minFontSize": 6, "font": {"size": 10}}]},
    {"type": "pageFooter", "name": "pf", "height": 10, "elements": [
      {"type": "systemVariable", "name": "nofm", "variable": "pageNofM", "left": 0, "top": 0, "width": 5,
       "height": 5, "font": {"size": 10}}]}]})";

Document laidOut(LayoutRun& run, MemoryPipeline& rows) {
    run.pipelines.add("rows", &rows);
    return run.generate();
}

// The same pages as they would be had layout carried nothing.
Document withoutMeasurements(Document doc) {
    doc.cutTexts.reset();
    for (Page& page : doc.pages)
        for (DrawOp& op : page.ops)
            if (auto* t = std::get_if<TextOp>(&op)) t->lines.reset();
    return doc;
}

QImage painted(const Page& page, TextMeasurer& measurer) {
    QImage image(400, 240, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, measurer, 4.0);
    return image;
}

std::unique_ptr<MemoryPipeline> dayRows() {
    std::vector<MemoryPipeline::Row> rows;
    for (int i = 1; i <= 9; ++i)
        rows.push_back({QStringLiteral("ABCD EFGH IJKL MNOP %1").arg(i), QStringLiteral("%1234").arg(i)});
    return std::make_unique<MemoryPipeline>(QStringList{"W", "N"}, std::move(rows));
}

TEST(MeasuredOnce, EveryTextCarriesTheLinesItIsPaintedWith) {
    LayoutRun run(kTexts);
    const auto rows = dayRows();
    const Document doc = laidOut(run, *rows);
    ASSERT_GT(doc.pages.size(), 1u);
    int texts = 0;
    for (const Page& page : doc.pages)
        for (const DrawOp& op : page.ops)
            if (const auto* t = std::get_if<TextOp>(&op)) {
                SCOPED_TRACE(t->source.toStdString() + ": " + t->text.toStdString());
                if (t->text.isEmpty()) continue;  // never drawn
                ASSERT_TRUE(t->lines);
                // The page count's lines are those of the count, not of the
                // token that stood in for it while the pages were laid out.
                const auto fresh = run.measurer.measure(t->font, t->text, t->wrap ? t->box.width() : -1);
                EXPECT_EQ(t->lines->lines, fresh->lines);
                EXPECT_EQ(t->lines->lineWidths, fresh->lineWidths);
                EXPECT_EQ(t->lines->lineHeight, fresh->lineHeight);
                ++texts;
            }
    EXPECT_GT(texts, 10);
}

TEST(MeasuredOnce, PaintingAndTheFitCheckMeasureNothingAndAgreeWithMeasuring) {
    LayoutRun run(kTexts);
    const auto rows = dayRows();
    const Document doc = laidOut(run, *rows);
    const Document bare = withoutMeasurements(doc);

    CountingMeasurer counting;
    const auto found = checkFit(doc, counting);
    EXPECT_EQ(counting.calls, 0) << "the fit check was done in layout";
    ASSERT_TRUE(doc.cutTexts);
    const auto measured = checkFit(bare, counting);
    EXPECT_GT(counting.calls, 0);
    ASSERT_EQ(found.size(), measured.size());
    ASSERT_FALSE(found.empty()) << "the wide text and the page count do not fit";
    for (size_t i = 0; i < found.size(); ++i) {
        EXPECT_EQ(found[i].page, measured[i].page);
        EXPECT_EQ(found[i].element, measured[i].element);
        EXPECT_EQ(found[i].text, measured[i].text);
        EXPECT_EQ(found[i].kind, measured[i].kind);
        EXPECT_EQ(found[i].needed, measured[i].needed);
    }

    for (size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        counting.calls = 0;
        const QImage carried = painted(doc.pages[p], counting);
        EXPECT_EQ(counting.calls, 0);
        const QImage remeasured = painted(bare.pages[p], counting);
        EXPECT_GT(counting.calls, 0);
        EXPECT_TRUE(carried == remeasured);
    }
}

}  // namespace
}  // namespace norva::report::test
