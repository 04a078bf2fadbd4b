// Texts that do not fit their box: they wrap, shrink to a floor, or are
// named by the fit check; and tables that move or span pages keep their
// headings. Fixed-metric font: at 10 pt a character is 1.76 mm wide and a
// line 4.23 mm tall.
#include <gtest/gtest.h>

#include "LayoutTestUtil.h"
#include "report/FitCheck.h"
#include "report/ReportError.h"

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace norva::report::test {
namespace {

using Kind = CutText::Kind;

const TextOp* firstText(const Document& doc, const QString& source) {
    for (const Page& page : doc.pages)
        for (const DrawOp& op : page.ops)
            if (const auto* t = std::get_if<TextOp>(&op); t && t->source == source) return t;
    return nullptr;
}

std::vector<Kind> kindsOf(const std::vector<CutText>& cuts) {
    std::vector<Kind> kinds;
    for (const CutText& c : cuts) kinds.push_back(c.kind);
    return kinds;
}

TEST(TextFit, WrapsShrinksToItsFloorOrIsReported) {
    struct Case {
        const char* name;
        const char* text;
        const char* options;  // extra keys of the text element
        bool bandGrows;
        int centiPoints;  // the font it printed with
        int lines;
        std::vector<Kind> cut;
    };
    // The box is 20 mm wide: 11 characters at 10 pt, 15 at 7.5 pt.
    const std::vector<Case> cases = {
        {"fits as designed", "ABCDE", "", true, 1000, 1, {}},
        {"too wide with neither allowed", "ABCDEFGHIJKLMNO", "", true, 1000, 1, {Kind::Wider}},
        {"shrinks until it fits", "ABCDEFGHIJKLMNO", R"(, "minFontSize": 5)", true, 750, 1, {}},
        {"at its floor it wraps and its band grows", "ABCDEFGHIJKLMNO", R"(, "minFontSize": 9)", true, 900, 2, {}},
        {"at its floor in a band that cannot grow",
         "ABCDEFGHIJKLMNO",
         R"(, "minFontSize": 9)",
         false,
         900,
         2,
         {Kind::Taller}},
        // Both rows print below it: this one and the next ("x").
        {"below the legible size", "ABC", R"(, "font": {"size": 5})", true, 500, 1, {Kind::TooSmall, Kind::TooSmall}},
        {"wraps and its band grows", "ABCD EFGH IJKL MNOP", R"(, "wordWrap": true)", true, 1000, 2, {}},
        {"wraps in a band that cannot grow",
         "ABCD EFGH IJKL MNOP",
         R"(, "wordWrap": true)",
         false,
         1000,
         2,
         {Kind::Taller}},
        {"wraps first, words fit: no shrinking",
         "ABCD EFGH IJKL MNOP",
         R"(, "wordWrap": true, "minFontSize": 5)",
         true,
         1000,
         2,
         {}},
        {"shrinks only so no word is broken",
         "AB ABCDEFGHIJKLMNO",
         R"(, "wordWrap": true, "minFontSize": 5)",
         true,
         750,
         2,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString json = QStringLiteral(R"({"name": "f", "pipeline": "rows",
          "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
          "bands": [{"type": "detail", "name": "row", "height": 5, "canGrow": %1, "elements": [
            {"type": "dataText", "name": "t", "field": "T", "left": 10, "top": 0, "width": 20, "height": 4%2},
            {"type": "dataText", "name": "after", "field": "T", "left": 40, "top": 0, "width": 50, "height": 4,
             "font": {"size": 10}}]}]})")
                                 .arg(c.bandGrows ? "true" : "false",
                                      QString::fromUtf8(c.options).contains(QLatin1String("\"font\""))
                                          ? QString::fromUtf8(c.options)
                                          : QStringLiteral(R"(, "font": {"size": 10})") + QString::fromUtf8(c.options));
        const QByteArray utf8 = json.toUtf8();
        LayoutRun run(utf8.constData());
        MemoryPipeline rows({"T"}, {{QString::fromUtf8(c.text)}, {QStringLiteral("x")}});
        run.pipelines.add("rows", &rows);
        const Document doc = run.generate();

        const TextOp* t = firstText(doc, "t");
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, QString::fromUtf8(c.text)) << "never cut short";
        EXPECT_EQ(t->font.centiPoints, c.centiPoints);
        EXPECT_EQ(run.measurer.measure(t->font, t->text, t->wrap ? t->box.width() : -1)->lines.size(), size_t(c.lines));
        const auto rowMarks = marksOf(doc.pages[0], "row");
        ASSERT_EQ(rowMarks.size(), 2u);
        // Where the band may grow, the next row starts below the wrapped
        // lines, as far from them as the design puts it from one line (the
        // box is 4 mm in a 5 mm band).
        const Mm100 rowHeight = rowMarks[1].box.top() - rowMarks[0].box.top();
        const Mm100 linesHeight = c.lines * FixedTextMeasurer::lineHeight(t->font);
        EXPECT_EQ(rowHeight, c.bandGrows && c.lines > 1 ? linesHeight + 100 : 500);

        const auto cuts = checkFit(doc, run.measurer);
        EXPECT_EQ(kindsOf(cuts), c.cut);
        for (const CutText& cut : cuts) {
            EXPECT_EQ(cut.page, 1);
            EXPECT_EQ(cut.element, "t");
        }
        if (!cuts.empty()) {
            EXPECT_EQ(cuts.front().text, QString::fromUtf8(c.text));
        }
    }
}

TEST(TextFit, BadTextBoxesAreRefusedNamingTheElement) {
    struct Case {
        const char* element;
        const char* problem;
    };
    const Case cases[] = {
        {R"({"type": "label", "name": "zero", "text": "x", "left": 0, "top": 0, "width": 0, "height": 4})",
         "\"width\" must be greater than zero"},
        {R"({"type": "label", "name": "negative", "text": "x", "left": 0, "top": 0, "width": -3, "height": 4})",
         "\"width\" must not be negative"},
        {R"({"type": "label", "name": "floor", "text": "x", "left": 0, "top": 0, "width": 10, "height": 4,
             "font": {"size": 7}, "minFontSize": 8})",
         "\"minFontSize\" (8 pt) is above the font size (7 pt)"},
        {R"({"type": "label", "name": "nofloor", "text": "x", "left": 0, "top": 0, "width": 10, "height": 4,
             "minFontSize": 0})",
         "\"minFontSize\" must be greater than zero"},
    };
    for (const Case& c : cases) {
        const QByteArray json = QStringLiteral(R"({"bands": [{"type": "detail", "height": 5, "elements": [%1]}]})")
                                    .arg(QString::fromUtf8(c.element))
                                    .toUtf8();
        try {
            parseDesign(json);
            ADD_FAILURE() << "accepted: " << c.element;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("bands[0].elements[0] (\""))) << e.what();
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.problem))) << e.what();
        }
    }

    // A design built in code (or changed by a handler) is checked when laid out.
    for (auto [width, floor, problem] :
         {std::tuple{0, 0, "width greater than zero"}, std::tuple{1000, 1200, "smallest font size (12 pt) is above"}}) {
        LayoutRun run(R"({"name": "b", "bands": [{"type": "title", "name": "t", "height": 5, "elements": [
          {"type": "label", "name": "caption", "text": "x", "left": 0, "top": 0, "width": 10, "height": 4}]}]})");
        Element* caption = run.design->element("caption");
        caption->width = width;
        caption->minCentiPoints = floor;
        try {
            run.generate();
            ADD_FAILURE() << "laid out a box of width " << width << " and floor " << floor;
        } catch (const ReportError& e) {
            EXPECT_TRUE(e.message().contains(QStringLiteral("element \"caption\""))) << e.what();
            EXPECT_TRUE(e.message().contains(QLatin1String(problem))) << e.what();
        }
    }
}

TEST(TextFit, TenThousandCharactersWrapAndWhatPassesThePageIsReported) {
    LayoutRun run(R"({"name": "long", "pipeline": "rows",
      "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "row", "height": 5, "elements": [
        {"type": "dataText", "name": "t", "field": "T", "left": 0, "top": 0, "width": 50, "height": 4,
         "wordWrap": true, "minFontSize": 6}]}]})");
    QString text;
    while (text.size() < 10000) text += QStringLiteral("lote%1 ").arg(text.size());
    text.truncate(10000);
    MemoryPipeline rows({"T"}, {{text}});
    run.pipelines.add("rows", &rows);
    const Document doc = run.generate();

    ASSERT_EQ(doc.pages.size(), 1u) << "a row taller than a page prints from its top";
    const TextOp* t = firstText(doc, "t");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->text, text);
    EXPECT_EQ(t->font.centiPoints, 1000) << "every word fits a line: it wraps, it does not shrink";
    EXPECT_EQ(kindsOf(checkFit(doc, run.measurer)), std::vector<Kind>{Kind::PastPage});
}

// A block below a table that grows: it stays whole, on the page where the
// table ends when it fits there, else on the next page.
const char* kPushedDown = R"({
  "name": "p", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [{"type": "summary", "name": "sum", "height": 10, "elements": [
    {"type": "subreport", "name": "above", "left": 0, "top": 0, "width": 50, "height": 4, "report": {
      "name": "a", "pipeline": "a",
      "bands": [{"type": "detail", "name": "arow", "height": 4, "elements": [
        {"type": "dataText", "name": "an", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]}]}},
    {"type": "subreport", "name": "block", "left": 0, "top": 6, "width": 80, "height": 4, "shiftBelow": "above",
     "keepTogether": true, "report": {"name": "b", "pipeline": "b",
      "bands": [
        {"type": "title", "name": "btitle", "height": 6, "elements": [
          {"type": "label", "name": "heading", "text": "Motivos", "left": 0, "top": 0, "width": 30, "height": 4}]},
        {"type": "columnHeader", "name": "bhead", "height": 5, "elements": [
          {"type": "label", "name": "caption", "text": "Qtde", "left": 0, "top": 0, "width": 20, "height": 4}]},
        {"type": "detail", "name": "brow", "height": 4, "elements": [
          {"type": "dataText", "name": "bn", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]},
        {"type": "summary", "name": "btotal", "height": 5}]}}]}]
})";

TEST(KeepTogether, BlockPushedDownBySiblingMovesWholeWhenANewPageHoldsIt) {
    struct Case {
        const char* name;
        int rowsAbove, rowsInBlock;
        std::vector<int> blockRowsPerPage;  // rows of the block on page 1, 2, ...
    };
    // The block takes 6 + 5 + 4n + 5 mm; a page is 100 mm.
    const std::vector<Case> cases = {
        {"fits under the table", 10, 5, {5}},
        {"does not fit under it, fits a new page", 15, 10, {0, 10}},
        {"taller than any page: splits where it stands", 15, 30, {6, 23, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRun run(kPushedDown);
        auto a = numberedRows(c.rowsAbove);
        auto b = numberedRows(c.rowsInBlock);
        run.pipelines.add("a", a.get());
        run.pipelines.add("b", b.get());
        const Document doc = run.generate();

        ASSERT_EQ(doc.pages.size(), c.blockRowsPerPage.size());
        EXPECT_EQ(textsOf(doc, "an").size(), c.rowsAbove);
        EXPECT_EQ(textsOf(doc, "bn").size(), c.rowsInBlock) << "every row exactly once";
        bool titled = false;
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            const Page& page = doc.pages[p];
            EXPECT_EQ(textsOf(page, "bn").size(), c.blockRowsPerPage[p]);
            if (c.blockRowsPerPage[p] == 0) {
                EXPECT_TRUE(textsOf(page, "heading").isEmpty()) << "no title left behind";
                continue;
            }
            // The title once, above the first column heading; the heading
            // above the rows on every page the block reaches.
            const auto heading = boxesOf(page, "heading");
            const auto caption = boxesOf(page, "caption");
            const auto rows = boxesOf(page, "bn");
            ASSERT_EQ(caption.size(), 1u);
            EXPECT_LT(caption[0].top(), rows.front().top());
            if (!titled) {
                ASSERT_EQ(heading.size(), 1u);
                EXPECT_LT(heading[0].top(), caption[0].top());
                titled = true;
            } else {
                EXPECT_TRUE(heading.empty());
            }
        }
    }
}

}  // namespace
}  // namespace norva::report::test
