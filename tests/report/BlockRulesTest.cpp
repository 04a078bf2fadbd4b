// How blocks meet page breaks, read back from the page model: a small block
// moves whole, a heading goes with its first row, a long block continues
// under its repeated header marked as a continuation with its sum at its end
// only, a sum never stands alone, and every detail record with its own
// header values starts under a header naming it, also mid-page.
#include <gtest/gtest.h>

#include "LayoutTestUtil.h"

static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace norva::report::test {
namespace {

// A totals block as the plant's reports print it: a heading, a column
// header (with its continuation mark), rows, and a summary holding the sum
// with a small legend under it. The main title pushes the block down so that
// %1 mm of the 100 mm page are left for it; %2 says whether it is kept
// together.
const char* kTotalsBlock = R"json({
  "name": "main", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "title", "name": "above", "height": %1},
    {"type": "detail", "name": "holder", "height": 5, "elements": [
      {"type": "subreport", "name": "block", "left": 0, "top": 0, "width": 80, "height": 5, "keepTogether": %2,
       "report": {"name": "totals", "pipeline": "rows", "bands": [
         {"type": "title", "name": "heading", "height": 4, "elements": [
           {"type": "label", "name": "headingText", "text": "Total", "left": 0, "top": 0, "width": 30, "height": 4}]},
         {"type": "columnHeader", "name": "columns", "height": 4, "canGrow": false, "elements": [
           {"type": "label", "name": "statusCaption", "text": "Status", "left": 0, "top": 0, "width": 20, "height": 4},
           {"type": "label", "name": "goesOn", "text": "(cont.)", "onlyWhenRepeated": true,
            "left": 40, "top": 0, "width": 20, "height": 4}]},
         {"type": "detail", "name": "row", "height": 4, "elements": [
           {"type": "dataText", "name": "n", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]},
         {"type": "summary", "name": "closing", "height": 4, "elements": [
           {"type": "calc", "name": "total", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4},
           {"type": "subreport", "name": "legend", "left": 0, "top": 5, "width": 80, "height": 4, "keepTogether": true,
            "report": {"name": "legendReport", "pipeline": "legendRows", "bands": [
              {"type": "title", "name": "legendTitle", "height": 4, "elements": [
                {"type": "label", "name": "legendHeading", "text": "Legenda", "left": 0, "top": 0, "width": 30,
                 "height": 4}]},
              {"type": "detail", "name": "legendRow", "height": 4, "elements": [
                {"type": "dataText", "name": "ln", "field": "L", "left": 0, "top": 0, "width": 10, "height": 4}]}]}}
         ]}]}}]}]
})json";

struct Printed {
    Document doc;
    int rows = 0;
};

Printed printTotals(int room, bool keep, int rows, int legendRows = 2) {
    const QByteArray json =
        QString::fromUtf8(kTotalsBlock).arg(100 - room).arg(QLatin1String(keep ? "true" : "false")).toUtf8();
    LayoutRun run(json.constData());
    auto data = numberedRows(rows);
    auto legend = numberedRows(legendRows, QStringLiteral("L"));
    run.pipelines.add("rows", data.get());
    run.pipelines.add("legendRows", legend.get());
    return {run.generate(), rows};
}

// The page (from 0) a text first prints on; -1 when it never does.
int pageOf(const Document& doc, const QString& source) {
    for (size_t p = 0; p < doc.pages.size(); ++p)
        if (!textsOf(doc.pages[p], source).isEmpty()) return int(p);
    return -1;
}

int bottomOf(const Page& page, const QString& source) {
    int bottom = -1;
    for (const QRect& box : boxesOf(page, source)) bottom = std::max(bottom, box.top() + box.height());
    return bottom;
}

TEST(BlockRules, TotalsBlockAtAPageBreak) {
    struct Case {
        const char* name;
        int room;  // mm left on the first page under the main title
        bool keep;
        int rows;
        int headingPage;      // where "Total" prints
        int rowsOnFirstPage;  // on the heading's page
        int totalPage;
        int legendPage;
    };
    // Block: heading 4 + columns 4 + 4 a row + sum 4 (+1) + legend 4 + 4 a row.
    const std::vector<Case> cases = {
        // 3 rows and 2 legend rows need 37 mm: small, moved whole.
        {"small block moves whole", 30, true, 3, 1, 3, 1, 1},
        {"small block fits where it stands", 40, true, 3, 0, 3, 0, 0},
        // Not kept together, 11 mm hold heading and columns but no row.
        {"heading goes with its first row", 11, false, 5, 1, 5, 1, 1},
        // 10 rows end at 48 mm, the sum at 52: the legend (13 mm) waits.
        {"sum stays with its rows, the legend moves on", 60, false, 10, 0, 10, 0, 1},
        // 13 rows fill the 60 mm: the last one goes along with the sum.
        {"sum takes the last row along", 60, false, 13, 0, 12, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Printed printed = printTotals(c.room, c.keep, c.rows);
        const Document& doc = printed.doc;
        EXPECT_EQ(textsOf(doc, "n").size(), c.rows) << "every row exactly once";
        EXPECT_EQ(textsOf(doc, "total"), QStringList{QString::number(c.rows * (c.rows + 1) / 2)});
        EXPECT_EQ(pageOf(doc, "headingText"), c.headingPage);
        EXPECT_EQ(textsOf(doc.pages[size_t(c.headingPage)], "n").size(), c.rowsOnFirstPage);
        EXPECT_EQ(pageOf(doc, "total"), c.totalPage);
        EXPECT_EQ(pageOf(doc, "legendHeading"), c.legendPage);
        EXPECT_EQ(textsOf(doc, "ln").size(), 2);
        // A legend that moved on continues the summary, not the table: no
        // column header stands over it.
        if (c.legendPage != c.totalPage) {
            EXPECT_TRUE(textsOf(doc.pages[size_t(c.legendPage)], "statusCaption").isEmpty());
        }
        // The first column header is never marked as a continuation.
        EXPECT_TRUE(textsOf(doc.pages[size_t(c.headingPage)], "goesOn").isEmpty());
    }
}

TEST(BlockRules, LongBlockContinuesUnderItsMarkedHeaderWithItsSumAtTheEnd) {
    // 60 rows: more than any page holds.
    const Printed printed = printTotals(100, true, 60);
    const Document& doc = printed.doc;
    ASSERT_GE(doc.pages.size(), 3u);
    EXPECT_EQ(textsOf(doc, "n").size(), 60);
    EXPECT_TRUE(textsOf(doc.pages[0], "goesOn").isEmpty());
    const int last = pageOf(doc, "total");
    ASSERT_GE(last, 1);
    for (int p = 1; p <= last; ++p) {
        SCOPED_TRACE(p);
        const Page& page = doc.pages[size_t(p)];
        EXPECT_EQ(textsOf(page, "statusCaption").size(), 1);
        EXPECT_EQ(textsOf(page, "goesOn"), QStringList{QStringLiteral("(cont.)")});
        EXPECT_FALSE(textsOf(page, "n").isEmpty()) << "every continued page holds rows";
        // The repeated header stands above the rows it continues.
        EXPECT_LT(bottomOf(page, "goesOn"), boxesOf(page, "n").front().top() + 1);
    }
    EXPECT_EQ(textsOf(doc, "total").size(), 1) << "the sum prints once, at the end";
    EXPECT_GT(bottomOf(doc.pages[size_t(last)], "total"), bottomOf(doc.pages[size_t(last)], "n"));
}

// Openings of a chamber: the chamber starts a new page, every opening prints
// its own header, mid-page as well, and the header of the opening being
// printed is repeated at the top of a following page.
const char* kOpenings = R"({
  "name": "openings", "pipeline": "rows",
  "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "pageHeader", "name": "ph", "height": 10},
    {"type": "detail", "name": "det", "height": 10, "elements": [
      {"type": "dataText", "name": "n", "field": "N", "left": 0, "top": 0, "width": 20, "height": 5},
      {"type": "dataText", "name": "rowOpening", "field": "O", "left": 30, "top": 0, "width": 20, "height": 5}]}],
  "groups": [
    {"name": "chamber", "field": "G", "newPage": true},
    {"name": "opening", "field": "O", "reprintHeader": true,
     "header": {"name": "oh", "height": 10, "elements": [
       {"type": "dataText", "name": "openingName", "field": "O", "left": 0, "top": 0, "width": 20, "height": 5}]}}]
})";

TEST(BlockRules, EveryDetailRecordStartsUnderAHeaderNamingItsOwnOpening) {
    struct Opening {
        QString chamber, opening;
        int rows;
    };
    // 90 mm a page under the page header: up to 9 bands of 10 mm.
    const std::vector<Opening> openings = {
        {"A", "A1", 3}, {"A", "A2", 2}, {"A", "A3", 9}, {"B", "B1", 2}, {"B", "B2", 1}};
    std::vector<MemoryPipeline::Row> rows;
    int n = 0;
    for (const Opening& o : openings)
        for (int i = 0; i < o.rows; ++i) rows.push_back({o.chamber, o.opening, QVariant(qlonglong(++n))});
    MemoryPipeline data(QStringList{"G", "O", "N"}, std::move(rows));
    LayoutRun run(kOpenings);
    run.pipelines.add("rows", &data);
    const Document doc = run.generate();

    int midPageHeaders = 0;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const Page& page = doc.pages[p];
        const std::vector<QRect> headers = boxesOf(page, "openingName");
        const QStringList names = textsOf(page, "openingName");
        const std::vector<QRect> cells = boxesOf(page, "rowOpening");
        const QStringList owners = textsOf(page, "rowOpening");
        ASSERT_FALSE(headers.empty()) << "every page opens under an opening's header";
        EXPECT_EQ(headers.front().top(), 1000) << "right under the page header";
        for (size_t h = 1; h < headers.size(); ++h) midPageHeaders += headers[h].top() > 1000;
        for (int r = 0; r < owners.size(); ++r) {
            int above = -1;  // the last header above the row
            for (size_t h = 0; h < headers.size(); ++h)
                if (headers[h].top() < cells[size_t(r)].top()) above = int(h);
            ASSERT_GE(above, 0);
            EXPECT_EQ(names[above], owners[r]) << "row " << r << " stands under another opening's header";
        }
    }
    EXPECT_GE(midPageHeaders, 2) << "openings after the first start mid-page";
    EXPECT_EQ(pageOf(doc, "n"), 0);
    // Chamber B starts a page of its own; its second opening does not.
    int pageOfB1 = -1, pageOfB2 = -1;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        if (textsOf(doc.pages[p], "openingName").contains("B1") && pageOfB1 < 0) pageOfB1 = int(p);
        if (textsOf(doc.pages[p], "openingName").contains("B2") && pageOfB2 < 0) pageOfB2 = int(p);
    }
    EXPECT_TRUE(textsOf(doc.pages[size_t(pageOfB1) - 1], "rowOpening").filter("B").isEmpty());
    EXPECT_EQ(pageOfB2, pageOfB1);
}

// An opening header with a list inside it (its lots) never splits at a page
// foot: it moves whole to the next page with its first row.
const char* kHeaderWithList = R"({
  "name": "main", "pipeline": "rows",
  "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "detail", "name": "det", "height": 10, "elements": [
      {"type": "dataText", "name": "n", "field": "N", "left": 0, "top": 0, "width": 20, "height": 5}]}],
  "groups": [
    {"name": "opening", "field": "O", "reprintHeader": true,
     "header": {"name": "oh", "height": 10, "elements": [
       {"type": "dataText", "name": "openingName", "field": "O", "left": 0, "top": 0, "width": 20, "height": 5},
       {"type": "subreport", "name": "lots", "left": 50, "top": 0, "width": 40, "height": 4,
        "report": {"name": "lotList", "pipeline": "lots", "bands": [
          {"type": "detail", "name": "lotRow", "height": 4, "elements": [
            {"type": "dataText", "name": "lot", "field": "L", "left": 0, "top": 0, "width": 10, "height": 4}]}]}}]}}]
})";

TEST(BlockRules, AnOpeningHeaderWithItsListMovesWholeWithItsFirstRow) {
    // Opening 1 takes 10 + 7 rows of 10 mm = 80 mm; opening 2's header with
    // its 4 lots needs 16 mm, and only 20 are left: the header and its
    // first row (26 mm) do not fit, so both go to page 2.
    std::vector<MemoryPipeline::Row> rows;
    for (int i = 1; i <= 7; ++i) rows.push_back({QStringLiteral("O1"), QVariant(qlonglong(i))});
    for (int i = 8; i <= 9; ++i) rows.push_back({QStringLiteral("O2"), QVariant(qlonglong(i))});
    MemoryPipeline data(QStringList{"O", "N"}, std::move(rows));
    auto lots = numberedRows(4, QStringLiteral("L"));
    LayoutRun run(kHeaderWithList);
    run.pipelines.add("rows", &data);
    run.pipelines.add("lots", lots.get());
    const Document doc = run.generate();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(textsOf(doc.pages[0], "openingName"), QStringList{"O1"});
    EXPECT_EQ(textsOf(doc.pages[1], "openingName"), QStringList{"O2"});
    EXPECT_EQ(textsOf(doc.pages[1], "lot").size(), 4) << "the whole list stands over the opening's rows";
    EXPECT_EQ(textsOf(doc.pages[1], "n"), (QStringList{"8", "9"}));
}

}  // namespace
}  // namespace norva::report::test
