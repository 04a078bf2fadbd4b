// Layout read back from the page model: where bands land, what repeats,
// what moves, with a fixed-metric font and small hand-made data.
#include <gtest/gtest.h>

#include "LayoutTestUtil.h"
#include "report/ReportError.h"

// Readable failure messages for the band and text lists compared below.
static void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace norva::report::test {
namespace {

// Bands are sized in millimetres while the checks read hundredths, so the 10 mm page header ends
// at 1000 and the page footer starts at 9000. The 80 mm between them are shared by group header,
// details and group footer. In that footer, last reads N from the group's closing row, while sum
// adds N up and starts afresh with the next grp.
const char* kGroupedList = R"({
  "name": "grouped", "pipeline": "rows",
  "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "pageHeader", "name": "ph", "height": 10},
    {"type": "detail", "name": "det", "height": 10, "elements": [
      {"type": "dataText", "name": "n", "field": "N", "left": 0, "top": 0, "width": 20, "height": 5}]},
    {"type": "pageFooter", "name": "pf", "height": 10}],
  "groups": [{"name": "grp", "field": "G", "newPage": true, "reprintHeader": true,
    "header": {"name": "gh", "height": 10, "beforePrint": "onHeader", "elements": [
      {"type": "dataText", "name": "gk", "field": "G", "left": 0, "top": 0, "width": 20, "height": 5}]},
    "footer": {"name": "gf", "height": 10, "elements": [
      {"type": "dataText", "name": "last", "field": "N", "left": 0, "top": 0, "width": 20, "height": 5},
      {"type": "calc", "name": "sum", "field": "N", "resetGroup": "grp", "left": 30, "top": 0, "width": 20, "height": 5}]}}]
})";

// N runs on through the groups instead of restarting, so a row can be told by its number alone:
// after 15 rows of A, B opens at 16. The caller has to hold the returned pointer until generate()
// is done, because the run is given just the raw pointer.
std::unique_ptr<MemoryPipeline> groupedRows(const std::vector<std::pair<QString, int>>& groups) {
    std::vector<MemoryPipeline::Row> rows;
    int n = 0;
    for (const auto& [key, count] : groups)
        for (int i = 0; i < count; ++i) rows.push_back({key, QVariant(qlonglong(++n))});
    return std::make_unique<MemoryPipeline>(QStringList{"G", "N"}, std::move(rows));
}

TEST(GroupLayout, NewPagePerGroupAndHeaderRepeatedOnFollowingPages) {
    LayoutRun run(kGroupedList);
    auto rows = groupedRows({{"A", 15}, {"B", 3}, {"C", 8}});
    run.pipelines.add("rows", rows.get());
    QStringList headerRows;
    run.handlers.bind("onHeader", [&](EventArgs& e) { headerRows << e.pipeline->value("N").toString(); });
    const Document doc = run.generate();

    // Body is 80 mm: the header and seven 10 mm details fill a page.
    struct Expected {
        QString key;
        QStringList details;
        QStringList footer;  // last row of the group, then the group's sum
    };
    // A takes three pages: seven details, seven more, then row 15 with the footer. The sums cover
    // a whole group and not a page: 1 to 15 make 120, 16 to 18 make 51, and 19 to 26 make 180
    // although C is split into 7 and 1.
    const std::vector<Expected> pages = {
        {"A", {"1", "2", "3", "4", "5", "6", "7"}, {}},
        {"A", {"8", "9", "10", "11", "12", "13", "14"}, {}},
        {"A", {"15"}, {"15", "120"}},
        {"B", {"16", "17", "18"}, {"18", "51"}},
        {"C", {"19", "20", "21", "22", "23", "24", "25"}, {}},
        {"C", {"26"}, {"26", "180"}},
    };
    ASSERT_EQ(doc.pages.size(), pages.size());
    for (size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE(i + 1);
        const Page& page = doc.pages[i];
        ASSERT_FALSE(page.bands.empty());
        EXPECT_EQ(page.bands[0].band, "ph");
        EXPECT_EQ(page.bands[1].band, "gh");
        EXPECT_EQ(page.bands[1].box.top(), 1000);
        EXPECT_EQ(textsOf(page, "gk"), QStringList{pages[i].key});
        EXPECT_EQ(textsOf(page, "n"), pages[i].details);
        // On pages where the group goes on, neither element is printed and the joined list is
        // empty. Where it ends, the row number comes first and the sum second, as in 15 and 120.
        QStringList footer = textsOf(page, "last") + textsOf(page, "sum");
        EXPECT_EQ(footer, pages[i].footer);
        // The page footer keeps its place at 90 mm even on page 3, where the group ends after 30
        // mm of body.
        EXPECT_EQ(marksOf(page, "pf").at(0).box.top(), 9000);
    }
    // The reprinted header runs its event too, with the row being printed.
    EXPECT_EQ(headerRows, (QStringList{"1", "8", "15", "16", "19", "26"}));
}

TEST(GroupLayout, HeaderIsNotLeftAloneAtTheBottomOfAPage) {
    // Without page header and footer the full 100 mm are body and a page starts at 0. The group
    // does not ask for a new page, so B may begin right below A and the break comes from lack of
    // room alone.
    LayoutRun run(R"({"name": "g", "pipeline": "rows",
      "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "det", "height": 10}],
      "groups": [{"name": "grp", "field": "G", "header": {"name": "gh", "height": 10}}]})");
    auto rows = groupedRows({{"A", 8}, {"B", 2}});
    run.pipelines.add("rows", rows.get());
    const Document doc = run.generate();

    ASSERT_EQ(doc.pages.size(), 2u);
    // Header A plus eight details leave 10 mm: B's header would fit, its
    // first detail would not, so the header goes with it.
    EXPECT_EQ(marksOf(doc.pages[0], "gh").size(), 1u);
    EXPECT_EQ(marksOf(doc.pages[0], "det").size(), 8u);
    ASSERT_EQ(marksOf(doc.pages[1], "gh").size(), 1u);
    EXPECT_EQ(marksOf(doc.pages[1], "gh")[0].box.top(), 0);
    EXPECT_EQ(marksOf(doc.pages[1], "det").size(), 2u);
}

// The body bands of a page in placement order, without page header and footer.
QStringList bodyBands(const Page& page) {
    QStringList out;
    for (const BandMark& m : page.bands)
        if (m.band != "ph" && m.band != "pf") out << m.band;
    return out;
}

// Neither group asks for a new page, so breaks come from the 80 mm running out. The two headers
// and two footers take 40 mm, which leaves room for four details when everything is to stay on one
// page; a fifth pushes out the outer footer and a sixth the inner one as well.
const char* kNestedGroups = R"({
  "name": "nested", "pipeline": "rows",
  "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "pageHeader", "name": "ph", "height": 10},
    {"type": "detail", "name": "det", "height": 10},
    {"type": "pageFooter", "name": "pf", "height": 10}],
  "groups": [
    {"name": "outer", "field": "O", "reprintHeader": true,
     "header": {"name": "oh", "height": 10}, "footer": {"name": "of", "height": 10}},
    {"name": "grp", "field": "G", "reprintHeader": true,
     "header": {"name": "gh", "height": 10}, "footer": {"name": "gf", "height": 10}}]
})";

// In the nested layout two headers and six details use up the 80 mm, so gf goes to page 2 and both
// headers come back above it. With five details gf still fits, its group is closed, and of brings
// back oh alone.
TEST(GroupLayout, FooterMovedToTheNextPageGetsTheOpenHeadersAbove) {
    struct Case {
        const char* name;
        QByteArray json;
        std::vector<std::pair<QString, int>> groups;
        QStringList secondPage;
    };
    const QByteArray reprinting = kGroupedList;
    const QByteArray notReprinting =
        QByteArray(kGroupedList).replace(R"("reprintHeader": true)", R"("reprintHeader": false)");
    // The body is 80 mm: a header and seven 10 mm details fill it, leaving
    // no room for the footer.
    const std::vector<Case> cases = {
        {"reprinted", reprinting, {{"A", 7}, {"B", 1}}, {"gh", "gf"}},
        {"not reprinted", notReprinting, {{"A", 7}, {"B", 1}}, {"gf"}},
        // Both groups still open above the inner footer.
        {"nested, inner footer", kNestedGroups, {{"A", 6}}, {"oh", "gh", "gf", "of"}},
        // The inner group closed on the first page: only the outer header.
        {"nested, outer footer", kNestedGroups, {{"A", 5}}, {"oh", "of"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutRun run(c.json.constData());
        std::vector<MemoryPipeline::Row> data;
        int n = 0;
        for (const auto& [key, count] : c.groups)
            for (int i = 0; i < count; ++i, ++n) data.push_back({QString("X"), key, QVariant(qlonglong(n + 1))});
        // The rows carry a constant O for the nested layout. The grouped layout has no element or
        // group that reads it, so one row shape serves both.
        MemoryPipeline rows({"O", "G", "N"}, std::move(data));
        run.pipelines.add("rows", &rows);
        QStringList headerRows;
        run.handlers.bind("onHeader", [&](EventArgs& e) { headerRows << e.pipeline->value("N").toString(); });
        const Document doc = run.generate();

        ASSERT_GE(doc.pages.size(), 2u);
        EXPECT_EQ(bodyBands(doc.pages[1]), c.secondPage);
        const auto opening = marksOf(doc.pages[1], c.secondPage[0]);
        ASSERT_FALSE(opening.empty());
        EXPECT_EQ(opening[0].box.top(), 1000);
        // These checks suit just the reprinting grouped layout: the nested one has no gk, last,
        // sum or onHeader, and without reprinting no key is printed on page 2. The sum 28 is 1 to
        // 7, gathered on page 1 and printed after the break.
        if (c.json == reprinting) {
            EXPECT_EQ(textsOf(doc.pages[1], "gk"), QStringList{"A"});
            EXPECT_EQ(textsOf(doc.pages[1], "last") + textsOf(doc.pages[1], "sum"), (QStringList{"7", "28"}));
            // The reprint runs its event with the group's last row current.
            EXPECT_EQ(headerRows, (QStringList{"1", "7", "8"}));
        }
    }
}

TEST(GroupLayout, NestedHeadersAtTheBottomFollowTheirFirstDetailTogether) {
    LayoutRun run(kNestedGroups);
    // X takes 60 mm: both headers, two details and both footers. Y's headers would end exactly at
    // 80 mm and leave nothing for row 3, so oh has to move along with gh, although the detail
    // stands directly below gh and not below oh.
    MemoryPipeline rows({"O", "G", "N"}, {{"X", "A", 1}, {"X", "A", 2}, {"Y", "B", 3}});
    run.pipelines.add("rows", &rows);
    const Document doc = run.generate();

    // Y's two headers fit under X's 60 mm, detail 3 does not.
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(bodyBands(doc.pages[0]), (QStringList{"oh", "gh", "det", "det", "gf", "of"}));
    EXPECT_EQ(bodyBands(doc.pages[1]), (QStringList{"oh", "gh", "det", "gf", "of"}));
    EXPECT_EQ(marksOf(doc.pages[1], "oh").at(0).box.top(), 1000);
}

// A chamber per group, a table of items per opening: the detail's
// beforePrint loads as many items as the opening's N says.
const char* kChamberTables = R"({
  "name": "chambers", "pipeline": "rows",
  "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "pageHeader", "name": "ph", "height": 10},
    {"type": "detail", "name": "holder", "height": 5, "beforePrint": "loadItems", "elements": [
      {"type": "subreport", "name": "table", "left": 0, "top": 0, "width": 100, "height": 5, "keepTogether": %2,
       "report": {"name": "items", "pipeline": "items", "bands": [
         {"type": "columnHeader", "name": "colhead", "height": 4},
         {"type": "detail", "name": "item", "height": 4, "elements": [
           {"type": "dataText", "name": "n", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]}]}}]},
    {"type": "pageFooter", "name": "pf", "height": 10}],
  "groups": [{"name": "grp", "field": "G", "newPage": %1, "reprintHeader": true,
    "header": {"name": "gh", "height": 10, "elements": [
      {"type": "dataText", "name": "gk", "field": "G", "left": 0, "top": 0, "width": 20, "height": 5}]}}]
})";

// Bundles a run with the two pipelines it reads. The constructor registers the addresses of rows
// and items, and the handler captures this, so an instance has to stay where it was built and must
// live until generate() has returned.
struct ChamberRun {
    LayoutRun run;
    MemoryPipeline rows{{"G", "N"}};
    MemoryPipeline items;

    // The placeholders take the text true or false and become JSON booleans. The byte array is a
    // temporary that lasts until run is constructed, so its pointer is good for that call alone.
    ChamberRun(bool newPage, bool keepTogether, const std::vector<std::pair<QString, int>>& openings)
        : run(QString::fromUtf8(kChamberTables)
                  .arg(newPage ? "true" : "false", keepTogether ? "true" : "false")
                  .toUtf8()
                  .constData()) {
        for (const auto& [key, count] : openings) rows.append({key, QVariant(qlonglong(count))});
        run.pipelines.add("rows", &rows);
        run.pipelines.add("items", &items);
        // Runs when the holder band is about to print, with rows standing at the opening. N is a
        // count here, not a row number: an N of 12 gives the table the rows 1 to 12 in place of
        // the previous opening's items.
        run.handlers.bind("loadItems", [this](EventArgs& e) {
            const int count = e.pipeline->value("N").toInt();
            std::vector<MemoryPipeline::Row> data;
            for (int i = 1; i <= count; ++i) data.push_back({QVariant(qlonglong(i))});
            items.setData({"N"}, std::move(data));
        });
    }
};

// After A's first table of 5 items, 10 + 4 + 20 mm are used and 46 are left. A table of 12 needs
// 52 and fits the 70 mm under a fresh header, so it moves. A table of 30 needs 124 and fits on no
// page, so it starts here with its column header and 10 items: 5 + 10 = 15 on page 1, then 16,
// then 4.
TEST(KeepTogether, MovesToANewPageOnlyWhenThatLetsItFitAndNoPageHoldsOnlyHeaders) {
    struct Case {
        const char* name;
        bool newPage;
        bool keep;
        // Neighbouring openings with the same key form one group, so {A, 5}, {A, 12} is one header
        // over two tables. A second A in keysPerPage is therefore a reprint.
        std::vector<std::pair<QString, int>> openings;
        std::vector<QStringList> keysPerPage;  // the group headers printed on each page
        std::vector<int> itemsPerPage;
    };
    // The body is 80 mm; under a 10 mm header a 4 mm column header and
    // sixteen 4 mm items fill it.
    const std::vector<Case> cases = {
        {"taller than a page, first under its header", true, true, {{"A", 30}}, {{"A"}, {"A"}}, {16, 14}},
        {"fits a fresh page: moves whole", true, true, {{"A", 5}, {"A", 12}}, {{"A"}, {"A"}}, {5, 12}},
        {"taller than a page after other rows: splits there",
         true,
         true,
         {{"A", 5}, {"A", 30}},
         {{"A"}, {"A"}, {"A"}},
         {15, 16, 4}},
        // B's header fits under A's rows, B's first item does not: the
        // header goes with its table.
        {"header not left at the bottom", false, false, {{"A", 13}, {"B", 3}}, {{"A"}, {"B"}}, {13, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChamberRun chambers(c.newPage, c.keep, c.openings);
        const Document doc = chambers.run.generate();

        ASSERT_EQ(doc.pages.size(), c.itemsPerPage.size());
        int total = 0;
        for (size_t p = 0; p < doc.pages.size(); ++p) {
            SCOPED_TRACE(p + 1);
            EXPECT_EQ(textsOf(doc.pages[p], "gk"), c.keysPerPage[p]);
            EXPECT_EQ(marksOf(doc.pages[p], "item").size(), size_t(c.itemsPerPage[p]));
            total += c.itemsPerPage[p];
        }
        // Both sums come from the case's own table, which ties the page counts to the rows put in:
        // 15 + 16 + 4 equals 5 + 30. Together with the per-page checks this shows that no item is
        // lost or doubled at a break.
        int expected = 0;
        for (const auto& opening : c.openings) expected += opening.second;
        EXPECT_EQ(total, expected);
    }
}

TEST(KeepTogether, RegionTooTallForTheRestOfThePageStaysUnderItsHeader) {
    // The region is designed 10 mm high, but its text is 95 mm and makes it grow. Under the group
    // header there are 90 mm, both here and on a next page with the header reprinted, so a move
    // would gain no room.
    LayoutRun run(
        R"({"name": "r", "pipeline": "rows", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "row", "height": 10, "elements": [
        {"type": "region", "name": "cell", "left": 0, "top": 0, "width": 20, "height": 10, "elements": [
          {"type": "dataText", "name": "t", "field": "T", "left": 0, "top": 0, "width": 20, "height": 95}]}]}],
      "groups": [{"name": "grp", "field": "G", "newPage": true, "reprintHeader": true,
        "header": {"name": "gh", "height": 10}}]})");
    MemoryPipeline rows({"G", "T"}, {{"A", "tall"}});
    run.pipelines.add("rows", &rows);
    const Document doc = run.generate();

    // Moving it on would only repeat the header above it: it is cut here.
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(bodyBands(doc.pages[0]), (QStringList{"gh", "row"}));
    // The cut takes height and not content: the text still comes out, once.
    EXPECT_EQ(textsOf(doc.pages[0], "t"), QStringList{"tall"});
}

// Shaped like the pH report: a chamber per group on its own pages with a lot
// list in its header, a two-column keep-together table per opening and
// keep-together totals in the group footer.
const char* kChamberReport = R"({
  "name": "demo", "pipeline": "rows",
  "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "pageHeader", "name": "ph", "height": 10},
    {"type": "detail", "name": "holder", "height": 3.7, "beforePrint": "loadItems", "elements": [
      {"type": "subreport", "name": "table", "left": 0, "top": 0, "width": 100, "height": 3.7, "keepTogether": true,
       "report": {"name": "items", "pipeline": "items", "page": {"columns": 2, "columnWidth": 50, "columnLefts": [0, 50]},
         "bands": [
           {"type": "columnHeader", "name": "colhead", "height": 4},
           {"type": "detail", "name": "item", "height": 4, "elements": [
             {"type": "dataText", "name": "n", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]},
           {"type": "summary", "name": "itemsEnd", "height": 0}]}}]},
    {"type": "pageFooter", "name": "pf", "height": 10},
    {"type": "summary", "name": "sum", "height": 10, "newPage": true}],
  "groups": [{"name": "camara", "field": "G", "newPage": true, "reprintHeader": true,
    "header": {"name": "gh", "height": 10, "beforePrint": "loadLots", "elements": [
      {"type": "dataText", "name": "gk", "field": "G", "left": 0, "top": 0, "width": 20, "height": 4},
      {"type": "subreport", "name": "lotList", "left": 50, "top": 5, "width": 40, "height": 4, "report": {
        "name": "lotCells", "pipeline": "lots", "page": {"columns": 4, "columnWidth": 10, "columnOrder": "across"},
        "bands": [{"type": "detail", "name": "lot", "height": 4}]}}]},
    "footer": {"name": "gf", "height": 4, "beforePrint": "loadTotals", "elements": [
      {"type": "subreport", "name": "totals", "left": 0, "top": 0, "width": 100, "height": 4, "keepTogether": true,
       "report": {"name": "totalRows", "pipeline": "totals", "bands": [
         {"type": "title", "name": "totalsTitle", "height": 6},
         {"type": "detail", "name": "totalRow", "height": 4}]}}]}}]
})";

TEST(DemoDay, EveryPageHoldsContentUnderItsChambersHeader) {
    LayoutRun run(kChamberReport);
    // Per opening: chamber, items, lots, totals. Under the header a page
    // holds 32 items (two columns of 16) or 70 mm of anything.
    MemoryPipeline rows({"G", "N", "L", "T"}, {
                                                  {"A", 70, 3, 3},  // a table taller than a page
                                                  {"B", 10, 2, 2},
                                                  {"B", 50, 2, 2},  // a second table too tall to move
                                                  {"C", 60, 5, 3},  // totals pushed to their own page
                                              });
    // C's 60 items fill one page with 32 and leave 28 for the next, 16 of them in a first column
    // of 68 mm. The totals need 6 + 3 x 4 = 18 mm, and the 2 mm left do not hold them.
    MemoryPipeline items, lots, totals;
    // Gives a pipeline count rows numbered from 1. The numbers restart at each load, so further
    // down an item is identified by chamber and number together.
    auto numbered = [](MemoryPipeline& p, int count) {
        std::vector<MemoryPipeline::Row> data;
        for (int i = 1; i <= count; ++i) data.push_back({QVariant(qlonglong(i))});
        p.setData({"N"}, std::move(data));
    };
    // items, lots and totals are given no rows up front; the event of the band that holds a
    // subreport loads them before the subreport is laid out. The counts come from the current row
    // of rows, so loadTotals, run for a group footer, takes T from the chamber's last opening.
    run.handlers.bind("loadItems", [&](EventArgs& e) { numbered(items, e.pipeline->value("N").toInt()); });
    run.handlers.bind("loadLots", [&](EventArgs& e) { numbered(lots, e.pipeline->value("L").toInt()); });
    run.handlers.bind("loadTotals", [&](EventArgs& e) { numbered(totals, e.pipeline->value("T").toInt()); });
    for (auto [name, p] : {std::pair{"rows", &rows}, {"items", &items}, {"lots", &lots}, {"totals", &totals}})
        run.pipelines.add(name, p);
    const Document doc = run.generate();

    // Group headers, column headers, lots and the holder band do not count as content, so a page
    // made of those alone fails the check below.
    const QStringList content = {"item", "totalsTitle", "totalRow", "sum"};
    QStringList itemsPrinted, chamberOfTotals;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const Page& page = doc.pages[p];
        const QStringList body = bodyBands(page);
        EXPECT_TRUE(std::any_of(body.begin(), body.end(), [&](const QString& b) { return content.contains(b); }))
            << "a page with headers only: " << body.join(' ').toStdString();
        // The summary asks for a new page, so the last page belongs to no chamber and the checks
        // for a chamber header do not apply to it.
        if (p + 1 == doc.pages.size()) {
            EXPECT_EQ(body, QStringList{"sum"});
            continue;
        }
        // Every chamber page, totals included, opens under its header.
        const QStringList keys = textsOf(page, "gk");
        ASSERT_EQ(keys.size(), 1) << body.join(' ').toStdString();
        EXPECT_EQ(marksOf(page, "gh").at(0).box.top(), 1000);
        for (const QString& n : textsOf(page, "n")) itemsPrinted << keys[0] + n;
        // The title stands once at the head of a totals block, so A, B, C at the end means one
        // block for each chamber, in order and under the right header.
        for (size_t i = 0; i < marksOf(page, "totalsTitle").size(); ++i) chamberOfTotals << keys[0];
    }
    QStringList expectedItems;
    for (const auto& [chamber, count] : {std::pair{"A", 70}, {"B", 10}, {"B", 50}, {"C", 60}})
        for (int i = 1; i <= count; ++i) expectedItems << chamber + QString::number(i);
    // Per page texts come top to bottom: compare as sets of chamber+row.
    itemsPrinted.sort();
    // Sorting keeps duplicates. B has two tables, so B1 to B10 must appear twice in both lists; a
    // lost or doubled row makes them differ.
    expectedItems.sort();
    EXPECT_EQ(itemsPrinted, expectedItems) << "every half once, on its chamber's pages";
    EXPECT_EQ(chamberOfTotals, (QStringList{"A", "B", "C"}));
}

// The outer report names no pipeline, and its detail band then prints once; the rows come from the
// pipeline of the inner report. The n element starts 1 mm inside its 50 mm column, so its left
// edge is at 100 in column one and at 5100 in column two.
const char* kTwoColumnTable = R"({
  "name": "outer", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [{"type": "detail", "name": "holder", "height": 5, "elements": [
    {"type": "subreport", "name": "table", "left": 0, "top": 0, "width": 100, "height": 5, "report": {
      "name": "items", "pipeline": "items",
      "page": {"columns": 2, "columnWidth": 50, "columnLefts": [0, 50]},
      "bands": [
        {"type": "columnHeader", "name": "colhead", "height": 6, "elements": [
          {"type": "label", "name": "caption", "text": "N", "left": 0, "top": 0, "width": 10, "height": 5}]},
        {"type": "detail", "name": "item", "height": 4, "elements": [
          {"type": "dataText", "name": "n", "field": "N", "left": 1, "top": 0, "width": 10, "height": 4}]}]}}]}]
})";

TEST(SubreportColumns, FillsColumnOneThenColumnTwoThenNextPageEachUnderItsHeader) {
    LayoutRun run(kTwoColumnTable);
    auto items = numberedRows(250);
    run.pipelines.add("items", items.get());
    const Document doc = run.generate();

    // 100 mm column: a 6 mm header and 23 rows of 4 mm; 46 rows a page.
    ASSERT_EQ(doc.pages.size(), 6u);
    int expected = 1;
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        SCOPED_TRACE(p + 1);
        const Page& page = doc.pages[p];
        const auto headers = marksOf(page, "colhead");
        // 250 rows are five pages of 46 and a rest of 20. The rest fits in one column, so the last
        // page has a single column header.
        const int columnsUsed = p + 1 < doc.pages.size() ? 2 : 1;
        ASSERT_EQ(headers.size(), size_t(columnsUsed));
        for (int c = 0; c < columnsUsed; ++c) {
            EXPECT_EQ(headers[size_t(c)].box.topLeft(), QPoint(c * 5000, 0));
            std::vector<std::pair<QRect, QString>> cells;
            // Integer division by the column width gives the column: 100 falls in 0 and 5100 in 1.
            for (const DrawOp& op : page.ops)
                if (auto* t = std::get_if<TextOp>(&op); t && t->source == "n" && t->box.left() / 5000 == c)
                    cells.emplace_back(t->box, t->text);
            std::sort(cells.begin(), cells.end(), [](auto& a, auto& b) { return a.first.top() < b.first.top(); });
            // expected is the next number due and carries on over columns and pages. On page 6 it
            // is 231, so 250 - 231 + 1 = 20 rows are left instead of 23.
            const size_t rowsHere = std::min<size_t>(23, size_t(250 - expected + 1));
            ASSERT_EQ(cells.size(), rowsHere);
            EXPECT_EQ(cells.front().first.top(), 600);
            for (size_t r = 0; r < cells.size(); ++r) EXPECT_EQ(cells[r].second, QString::number(expected++));
        }
    }
    EXPECT_EQ(expected, 251);
}

// The inner page has side margins of its own and seven columns filled row by row. Columns and
// margins come to 46.736 mm, inside the 47.9 mm of the element. A cell is 4.8 mm high, more than
// the 4 mm designed for the subreport.
const char* kLotList = R"({
  "name": "outer", "pipeline": "", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [{"type": "detail", "name": "hdr", "height": 10, "elements": [
    {"type": "subreport", "name": "lots", "left": 50, "top": 5, "width": 47.9, "height": 4, "report": {
      "name": "lotList", "pipeline": "lots",
      "page": {"margins": {"left": 3.81, "right": 3.81, "top": 0, "bottom": 0},
               "columns": 7, "columnWidth": 5.588, "columnOrder": "across"},
      "bands": [{"type": "detail", "name": "cell", "height": 4.8, "elements": [
        {"type": "dataText", "name": "lot", "field": "N", "left": 0.8, "top": 0, "width": 3.2, "height": 4,
         "align": "right"}]}]}}]}]
})";

TEST(SubreportColumns, SevenAcrossListWrapsToNewRowsAndTheBandGrows) {
    struct Case {
        int lots;
        int bandHeight;
    };
    // The list starts 5 mm into a 10 mm band. One row ends at 9.8 mm, so 3 and 7 lots leave the
    // band as designed; 8 lots need a second row ending at 14.6 mm, and 15 a third ending at 19.4
    // mm. The counts 7, 8, 14 and 15 lie on both sides of a wrap.
    for (const Case c : {Case{3, 1000}, Case{7, 1000}, Case{8, 1460}, Case{14, 1460}, Case{15, 1940}}) {
        SCOPED_TRACE(c.lots);
        LayoutRun run(kLotList);
        auto lots = numberedRows(c.lots);
        run.pipelines.add("lots", lots.get());
        const Document doc = run.generate();
        ASSERT_EQ(doc.pages.size(), 1u);
        EXPECT_EQ(marksOf(doc.pages[0], "hdr").at(0).box.height(), c.bandHeight);
        const auto boxes = boxesOf(doc.pages[0], "lot");
        ASSERT_EQ(boxes.size(), size_t(c.lots));
        // The x position adds the subreport's left, the inner margin, the column and the 0.8 mm
        // offset of the text. The column width is rounded to 559 before it is multiplied, so
        // column 6 starts 3354 in, not 3353.
        for (int i = 0; i < c.lots; ++i) {
            // Lot i+1 sits in column i % 7 of row i / 7.
            EXPECT_EQ(boxes[size_t(i)].topLeft(), QPoint(5000 + 381 + (i % 7) * 559 + 80, 500 + (i / 7) * 480));
        }
    }
}

TEST(Stretching, WrappedTextGrowsItsRowAndPushesTheNextOne) {
    LayoutRun run(
        R"({"name": "w", "pipeline": "rows", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "row", "height": 5, "elements": [
        {"type": "dataText", "name": "t", "field": "T", "left": 0, "top": 0, "width": 20, "height": 5, "wordWrap": true},
        {"type": "shape", "name": "frame", "left": 0, "top": 0, "width": 20, "height": 5, "stretch": true}]}]})");
    // At 11 characters a line the second text breaks after "text" and after "wraps", which makes
    // three lines of 423. One line is less than the designed 500, and the other rows keep that
    // height: a row grows with its text but does not shrink to it.
    MemoryPipeline rows({"T"}, {{"short"}, {"a long text that wraps over lines"}, {"after"}});
    run.pipelines.add("rows", &rows);
    const Document doc = run.generate();

    // 10 pt fixed metrics: 11 characters to 20 mm, lines 4.23 mm apart.
    const auto marks = marksOf(doc.pages.at(0), "row");
    ASSERT_EQ(marks.size(), 3u);
    EXPECT_EQ(marks[0].box.height(), 500);
    EXPECT_EQ(marks[1].box.height(), 3 * 423);
    EXPECT_EQ(marks[2].box.top(), 500 + 3 * 423);
    const auto frames = boxesOf(doc.pages[0], "frame");
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[1].height(), 3 * 423) << "a stretching frame takes its band's height";
}

TEST(Stretching, RegionThatDoesNotFitMovesWholeToTheNextPage) {
    LayoutRun run(
        R"({"name": "r", "pipeline": "rows", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "row", "height": 10, "elements": [
        {"type": "region", "name": "cell", "left": 0, "top": 0, "width": 20, "height": 10, "elements": [
          {"type": "shape", "name": "bg", "left": 0, "top": 0, "width": 20, "height": 10, "stretch": true, "fill": "#ff0000"},
          {"type": "dataText", "name": "t", "field": "T", "left": 0, "top": 0, "width": 20, "height": 10, "wordWrap": true}]}]}]})");
    // Nine one-line rows take 90 mm. The tenth text wraps to six lines of 4.23 mm, about 25 mm,
    // which is too much for the 10 mm left but fits an empty page.
    std::vector<MemoryPipeline::Row> data(9, MemoryPipeline::Row{QVariant("x")});
    data.push_back({QString("one two three four five six seven eight nine ten eleven")});
    MemoryPipeline rows({"T"}, std::move(data));
    run.pipelines.add("rows", &rows);
    const Document doc = run.generate();

    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(textsOf(doc.pages[0], "t").size(), 9);
    const auto moved = boxesOf(doc.pages[1], "bg");
    ASSERT_EQ(moved.size(), 1u);
    EXPECT_EQ(moved[0].top(), 0);
    EXPECT_GT(moved[0].height(), 1000) << "the region stretched its shape with the text";
    EXPECT_EQ(moved[0].height(), boxesOf(doc.pages[1], "t").at(0).height());
}

// Both subreports sit in one summary band of a report that has no pipeline and no detail band.
// second is designed at 6.1 mm, 1.1 mm below the end of first, and shiftBelow makes it follow that
// end down.
const char* kStackedSubreports = R"({
  "name": "s", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [{"type": "summary", "name": "sum", "height": 10, "elements": [
    {"type": "subreport", "name": "first", "left": 0, "top": 0, "width": 50, "height": 5, "report": {
      "name": "a", "pipeline": "a",
      "bands": [{"type": "detail", "name": "arow", "height": 4, "elements": [
        {"type": "dataText", "name": "an", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]}]}},
    {"type": "subreport", "name": "second", "left": 0, "top": 6.1, "width": 50, "height": 4, "shiftBelow": "first",
     "report": {"name": "b", "pipeline": "b",
      "bands": [{"type": "detail", "name": "brow", "height": 4, "elements": [
        {"type": "dataText", "name": "bn", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]}]}}]}]
})";

// One row takes 4 mm, less than the designed 5, and second stays at 6.1: it is pushed down but not
// pulled up. Three rows end at 12 mm and put it at 13.1. Of thirty rows, 25 fill page 1 and five
// end at 20 mm on page 2, so it follows there at 21.1.
TEST(Stretching, SubreportBelowAGrowingOneIsPushedDown) {
    struct Case {
        int firstRows;
        size_t pageOfSecond;
        int topOfSecond;
    };
    // 1.1 mm apart as designed; a 25-row page holds 100 mm of the first.
    for (const Case c : {Case{1, 0, 610}, Case{3, 0, 1310}, Case{30, 1, 2110}}) {
        SCOPED_TRACE(c.firstRows);
        LayoutRun run(kStackedSubreports);
        auto a = numberedRows(c.firstRows);
        auto b = numberedRows(2);
        run.pipelines.add("a", a.get());
        run.pipelines.add("b", b.get());
        const Document doc = run.generate();
        ASSERT_EQ(doc.pages.size(), c.pageOfSecond + 1);
        EXPECT_EQ(textsOf(doc, "an").size(), c.firstRows);
        const auto second = boxesOf(doc.pages[c.pageOfSecond], "bn");
        ASSERT_EQ(second.size(), 2u);
        EXPECT_EQ(second[0].top(), c.topOfSecond);
    }
}

const char* kKeepTogether = R"({
  "name": "k", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "title", "name": "title", "height": 70},
    {"type": "detail", "name": "holder", "height": 5, "elements": [
      {"type": "subreport", "name": "block", "left": 0, "top": 0, "width": 50, "height": 5, "keepTogether": %1,
       "report": {"name": "c", "pipeline": "c", "bands": [{"type": "detail", "name": "crow", "height": 4, "elements": [
         {"type": "dataText", "name": "cn", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]}]}}]}]
})";

// Ten rows need 40 mm, more than the 30 left but less than a page, so keepTogether decides between
// moving all ten and splitting them 7 and 3. Forty rows need 160 mm and split even with
// keepTogether, as 7, 25 and 8; the last eight are on a third page and are covered by the total.
TEST(KeepTogether, SubreportThatFitsAPageMovesWholeOtherwiseSplits) {
    struct Case {
        const char* keep;
        int rows;
        int onFirstPage;
        int onSecondPage;
    };
    // 30 mm are left under the title: 7 rows of 4 mm. A block too long for
    // any page gains nothing by moving: it splits where it stands.
    for (const Case c : {Case{"true", 10, 0, 10}, Case{"false", 10, 7, 3}, Case{"true", 40, 7, 25}}) {
        SCOPED_TRACE(std::string(c.keep) + " " + std::to_string(c.rows));
        const QByteArray json = QString::fromUtf8(kKeepTogether).arg(QLatin1String(c.keep)).toUtf8();
        LayoutRun run(json.constData());
        auto rows = numberedRows(c.rows);
        run.pipelines.add("c", rows.get());
        const Document doc = run.generate();
        ASSERT_GE(doc.pages.size(), 2u);
        EXPECT_EQ(textsOf(doc.pages[0], "cn").size(), c.onFirstPage);
        EXPECT_EQ(textsOf(doc.pages[1], "cn").size(), c.onSecondPage);
        EXPECT_EQ(textsOf(doc, "cn").size(), c.rows) << "every row exactly once";
    }
}

// A kept-together block whose closing band loads data in its event, as a
// per-opening totals query does: laid out again to find where it goes, it
// must still load once.
const char* kBlockWithClosingLoad = R"({
  "name": "k", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
  "bands": [
    {"type": "title", "name": "title", "height": %1},
    {"type": "detail", "name": "holder", "height": 5, "elements": [
      {"type": "subreport", "name": "block", "left": 0, "top": 0, "width": 50, "height": 5, "keepTogether": true,
       "report": {"name": "c", "pipeline": "c", "bands": [
         {"type": "detail", "name": "crow", "height": 4, "beforePrint": "paint", "elements": [
           {"type": "dataText", "name": "cn", "field": "N", "left": 0, "top": 0, "width": 10, "height": 4}]},
         {"type": "summary", "name": "cend", "height": 4, "beforePrint": "load", "elements": [
           {"type": "label", "name": "end", "text": "fim", "left": 0, "top": 0, "width": 10, "height": 4}]}]}}]}]
})";

TEST(KeepTogether, ABlockLaidOutAgainToFindItsPageLoadsItsDataOnce) {
    struct Case {
        int titleHeight;
        int rows;
        int onFirstPage;
    };
    // Under a 70 mm title 30 mm are left; a page holds 25 rows or 24 and
    // the closing band. Fits here; moves whole; too tall: splits here (also
    // when only its closing band makes it too tall); too tall with no room
    // here: starts on the next page.
    for (const Case c : {Case{70, 3, 3}, Case{70, 10, 0}, Case{70, 40, 7}, Case{70, 25, 7}, Case{98, 40, 0}}) {
        SCOPED_TRACE(std::to_string(c.titleHeight) + " mm title, " + std::to_string(c.rows) + " rows");
        const QByteArray json = QString::fromUtf8(kBlockWithClosingLoad).arg(c.titleHeight).toUtf8();
        LayoutRun run(json.constData());
        auto rows = numberedRows(c.rows);
        run.pipelines.add("c", rows.get());
        // What the closing band shows is loaded by its event, like a
        // per-opening query.
        MemoryPipeline totals;
        run.pipelines.add("totals", &totals);
        int loads = 0;
        // Counts the runs of the closing band's event. A block that is laid out a second time
        // passes this band again, and the count must still end at 1.
        run.handlers.bind("load", [&](EventArgs&) {
            ++loads;
            totals.setData({"T"}, {{c.rows}});
        });
        // An event that changes how its row looks loads nothing: it runs for
        // every layout of the row, or rows would print in another's colour.
        run.handlers.bind("paint", [](EventArgs& e) {
            // The colour is set on the design element and not on the printed text, so it stays
            // until the event runs again. Both outcomes assign it: odd rows red, even rows blue.
            e.design.element("cn")->color = e.pipeline->value("N").toInt() % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255);
        });
        const Document doc = run.generate();
        EXPECT_EQ(loads, 1);
        ASSERT_FALSE(doc.pages.empty());
        EXPECT_EQ(textsOf(doc.pages[0], "cn").size(), c.onFirstPage);
        QStringList expected;
        for (int n = 1; n <= c.rows; ++n) expected << QString::number(n);
        EXPECT_EQ(textsOf(doc, "cn"), expected) << "every row exactly once, in order";
        for (const Page& page : doc.pages)
            for (const DrawOp& op : page.ops)
                if (auto* t = std::get_if<TextOp>(&op); t && t->source == "cn") {
                    // The colour is worked out again from the printed number, which ties it to the
                    // row itself and not to the order in which the events ran.
                    EXPECT_EQ(t->color, t->text.toInt() % 2 ? qRgb(255, 0, 0) : qRgb(0, 0, 255))
                        << t->text.toStdString();
                }
        EXPECT_EQ(textsOf(doc, "end"), QStringList{"fim"});
    }
}

// A maxPerPage of 0 sets no limit: three rows share a page. With a cap of 30, 70 rows break into
// 30, 30 and 10, although 70 mm would fit one page by height; the summary then follows on page 3
// below the ten rows.
TEST(PageBreaks, SummaryOnANewPageAndDetailCapPerPage) {
    struct Case {
        bool summaryNewPage;
        int cap;
        int rows;
        std::vector<int> detailsPerPage;
        size_t summaryPage;
    };
    const std::vector<Case> cases = {
        {true, 0, 3, {3, 0}, 1},
        {false, 0, 3, {3}, 0},
        {false, 30, 70, {30, 30, 10}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        const QString json = QStringLiteral(R"({"name": "p", "pipeline": "rows",
          "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
          "bands": [{"type": "detail", "name": "det", "height": 1, "maxPerPage": %1},
                    {"type": "summary", "name": "sum", "height": 10, "newPage": %2}]})")
                                 .arg(c.cap)
                                 .arg(c.summaryNewPage ? "true" : "false");
        const QByteArray utf8 = json.toUtf8();
        LayoutRun run(utf8.constData());
        auto rows = numberedRows(c.rows);
        run.pipelines.add("rows", rows.get());
        const Document doc = run.generate();
        ASSERT_EQ(doc.pages.size(), c.detailsPerPage.size());
        for (size_t p = 0; p < doc.pages.size(); ++p)
            EXPECT_EQ(marksOf(doc.pages[p], "det").size(), size_t(c.detailsPerPage[p])) << "page " << p + 1;
        const auto summary = marksOf(doc.pages[c.summaryPage], "sum");
        ASSERT_EQ(summary.size(), 1u);
        // Without a new page the summary lies under the details, at a height that depends on their
        // number, so the top is checked just for this case.
        if (c.summaryNewPage) {
            EXPECT_EQ(summary[0].box.top(), 0);
        }
    }
}

// When the summary's page is opened the three rows have been read and the pipeline is past its
// end. The header of that page and the summary itself still have to print from row 3.
TEST(PageBreaks, PageHeaderAboveTheSummaryReadsTheLastRow) {
    LayoutRun run(R"({"name": "p", "pipeline": "rows",
      "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "pageHeader", "name": "ph", "height": 5, "elements": [
                  {"type": "dataText", "name": "line", "field": "N", "left": 0, "top": 0, "width": 20, "height": 4}]},
                {"type": "detail", "name": "det", "height": 5},
                {"type": "summary", "name": "sum", "height": 10, "newPage": true, "elements": [
                  {"type": "dataText", "name": "last", "field": "N", "left": 0, "top": 0, "width": 20, "height": 4}]}]})");
    auto rows = numberedRows(3);
    run.pipelines.add("rows", rows.get());
    const Document doc = run.generate();
    ASSERT_EQ(doc.pages.size(), 2u);
    EXPECT_EQ(textsOf(doc.pages[1], "line"), QStringList{"3"}) << "not blank past the end of the data";
    EXPECT_EQ(textsOf(doc.pages[1], "last"), QStringList{"3"});
}

// Page 1 already has to name the total of 5, so its text depends on pages that come after it.
// Seventeen rows make four pages of four and one page with a single row.
TEST(PageBreaks, PageNOfMAndPrintDateOnEveryPage) {
    LayoutRun run(
        R"({"name": "n", "pipeline": "rows", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "det", "height": 20},
                {"type": "pageFooter", "name": "pf", "height": 10, "elements": [
                  {"type": "systemVariable", "name": "nofm", "variable": "pageNofM", "left": 0, "top": 0, "width": 30, "height": 5},
                  {"type": "systemVariable", "name": "count", "variable": "pageCount", "left": 30, "top": 0, "width": 10, "height": 5},
                  {"type": "systemVariable", "name": "date", "variable": "printDate", "left": 50, "top": 0, "width": 20, "height": 5}]}]})");
    auto rows = numberedRows(17);  // four 20 mm rows on a 90 mm body
    run.pipelines.add("rows", rows.get());
    const Document doc = run.generate();
    ASSERT_EQ(doc.pages.size(), 5u);
    for (size_t p = 0; p < doc.pages.size(); ++p) {
        EXPECT_EQ(textsOf(doc.pages[p], "nofm"), QStringList{QStringLiteral("Página %1 de 5").arg(p + 1)});
        EXPECT_EQ(textsOf(doc.pages[p], "count"), QStringList{"5"});
        // The definition holds no date and the expected one is a constant, so the print date has
        // to be fixed by the run and not taken from the clock.
        EXPECT_EQ(textsOf(doc.pages[p], "date"), QStringList{"05/03/2024"});
    }
}

// A 150 mm band fits on no page, so moving it on until it fits would never end. It is printed from
// its start and cut at the page end, one page a row: three rows, three pages. In the second layout
// page header and column header take 60 of the 100 mm, and the outcome is the same.
TEST(PageBreaks, BandTallerThanThePageIsCutAndLayoutEnds) {
    struct Case {
        const char* json;
        size_t pages;
    };
    const Case cases[] = {
        {R"({"name": "t", "pipeline": "rows", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
            "bands": [{"type": "detail", "name": "det", "height": 150, "elements": [
              {"type": "shape", "name": "s", "left": 0, "top": 0, "width": 10, "height": 10},
              {"type": "shape", "name": "below", "left": 0, "top": 120, "width": 10, "height": 10}]}]})",
         3},
        {R"({"name": "t", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
            "bands": [{"type": "pageHeader", "name": "ph", "height": 40},
                      {"type": "detail", "name": "det", "height": 5, "elements": [
              {"type": "subreport", "name": "sub", "left": 0, "top": 0, "width": 50, "height": 5, "report": {
                "name": "c", "pipeline": "rows", "bands": [
                  {"type": "columnHeader", "name": "ch", "height": 20},
                  {"type": "detail", "name": "tall", "height": 150}]}}]}]})",
         3},
    };
    for (const Case& c : cases) {
        LayoutRun run(c.json);
        auto rows = numberedRows(3);
        run.pipelines.add("rows", rows.get());
        const Document doc = run.generate();
        EXPECT_EQ(doc.pages.size(), c.pages);
        for (const Page& page : doc.pages) {
            // The shape named below is placed 120 mm into the band, past the 100 mm page, so it
            // must not be recorded there. The check looks at where an operation starts; one that
            // starts on the page may still reach over its end.
            for (const DrawOp& op : page.ops) EXPECT_LT(boundsOf(op).top(), 10000) << "nothing starts below the page";
        }
    }
}

TEST(Handlers, ChangeElementsByNameBeforeEachRowPrints) {
    LayoutRun run(
        R"({"name": "h", "pipeline": "rows", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "det", "height": 5, "beforePrint": "colourRow", "elements": [
        {"type": "shape", "name": "cell", "left": 0, "top": 0, "width": 20, "height": 5},
        {"type": "dataText", "name": "t", "field": "N", "left": 0, "top": 0, "width": 20, "height": 5, "onPrint": "mark"}]}]})");
    auto rows = numberedRows(4);
    run.pipelines.add("rows", rows.get());
    run.handlers.bind("colourRow", [](EventArgs& e) {
        const bool odd = e.pipeline->value("N").toInt() % 2 == 1;
        // Both elements get a colour for odd and for even rows, so no row depends on what the one
        // before it left behind.
        e.design.element("cell")->fillColor = odd ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
        e.design.element("t")->color = odd ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    });
    int printed = 0;
    run.handlers.bind("mark", [&](EventArgs& e) {
        ++printed;
        EXPECT_EQ(e.element->name, "t");
    });
    const Document doc = run.generate();
    std::vector<QRgb> fills, inks;
    // A row adds one rectangle and one text, in print order, so entry i of either list belongs to
    // row i + 1.
    for (const DrawOp& op : doc.pages.at(0).ops) {
        if (auto* r = std::get_if<RectOp>(&op)) fills.push_back(r->fill);
        if (auto* t = std::get_if<TextOp>(&op)) inks.push_back(t->color);
    }
    const QRgb red = qRgb(255, 0, 0), white = qRgb(255, 255, 255), black = qRgb(0, 0, 0);
    EXPECT_EQ(fills, (std::vector<QRgb>{red, white, red, white}));
    EXPECT_EQ(inks, (std::vector<QRgb>{white, black, white, black}));
    EXPECT_EQ(printed, 4);
}

// The definitions break in different places: an element's field the data lacks, a pipeline name
// that was not registered, a handler that was not bound and a group field the data lacks. The
// message has to contain all the listed words, so that the broken spot can be found in the
// definition.
TEST(Errors, MissingFieldsPipelinesAndHandlersAreReportedByName) {
    struct Case {
        const char* json;
        bool bindPipeline;
        QStringList mentions;
    };
    const Case cases[] = {
        {R"({"name": "e", "pipeline": "rows", "bands": [{"type": "detail", "height": 5, "elements": [
            {"type": "dataText", "name": "amount", "field": "AMOUNT", "width": 10, "height": 5}]}]})",
         true,
         {"amount", "AMOUNT"}},
        {R"({"name": "e", "pipeline": "elsewhere", "bands": [{"type": "detail", "height": 5}]})", true, {"elsewhere"}},
        {R"({"name": "e", "pipeline": "rows", "bands": [{"type": "detail", "name": "d", "height": 5, "beforePrint": "nobody"}]})",
         true,
         {"nobody", "d"}},
        {R"({"name": "e", "pipeline": "rows", "groups": [{"name": "g", "field": "NOPE"}],
            "bands": [{"type": "detail", "height": 5}]})",
         true,
         {"g", "NOPE"}},
    };
    for (const Case& c : cases) {
        LayoutRun run(c.json);
        auto rows = numberedRows(2);
        run.pipelines.add("rows", rows.get());
        // The run is built before the try, so the error has to come out of generate(); a normal
        // return is a failure. Other exception types are not caught here and would fail the test
        // in the framework.
        try {
            run.generate();
            ADD_FAILURE() << c.json;
        } catch (const ReportError& e) {
            for (const QString& word : c.mentions) EXPECT_TRUE(e.message().contains(word)) << e.what();
        }
    }
}

TEST(BlankWhenZero, ZeroAndNullPrintNothingOtherValuesPrint) {
    LayoutRun run(
        R"({"name": "z", "pipeline": "rows", "page": {"paper": "custom", "width": 100, "height": 100, "margins": 0},
      "bands": [{"type": "detail", "name": "det", "height": 5, "elements": [
        {"type": "dataText", "name": "v", "field": "V", "width": 20, "height": 5, "blankWhenZero": true, "format": "#,0.00"}]}]})");
    // Zero as a double, as an integer and as the text 0, and a null, give an empty text, which
    // still counts as an entry in the list. -0.001 is not zero, so it goes through the picture and
    // prints 0,00, rounded and without its sign.
    MemoryPipeline rows({"V"}, {{0.0}, {qlonglong(0)}, {QVariant()}, {1234.5}, {-0.001}, {QString("0")}});
    run.pipelines.add("rows", &rows);
    const Document doc = run.generate();
    EXPECT_EQ(textsOf(doc.pages.at(0), "v"), (QStringList{"", "", "", "1.234,50", "0,00", ""}));
}

}  // namespace
}  // namespace norva::report::test
