#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "LayoutTestUtil.h"
#include "report/Output.h"
#include "report/PageViewer.h"
#include "report/Report.h"
#include "report/ReportError.h"

namespace norva::report {
namespace {

Document pages(int count, Mm100 width = 21000, Mm100 height = 29700) {
    Document doc;
    for (int i = 0; i < count; ++i)
        doc.pages.push_back(
            Page{width, height, {RectOp{QRect(1000, 1000, 5000, 5000), 0xff000000, 0, 0, QString()}}, {}, {}});
    return doc;
}

// One detail per page, each page printing "page N of M"; `failOn` > 0 makes
// the page header of that page throw.
struct SteppedReport {
    Report report;
    std::unique_ptr<MemoryPipeline> rows = test::numberedRows(3);
    int failOn = 0;
    SteppedReport() {
        report.setDesign(parseDesign(R"({"name": "three", "pipeline": "rows",
          "bands": [
            {"type": "pageHeader", "name": "top", "height": 10, "beforePrint": "page"},
            {"type": "detail", "name": "det", "height": 200},
            {"type": "pageFooter", "name": "foot", "height": 10, "elements": [
              {"type": "systemVariable", "name": "nofm", "variable": "pageNofM", "left": 0, "top": 0,
               "width": 40, "height": 6}]}]})"));
        report.pipelines().add("rows", rows.get());
        report.handlers().bind("page", [this](EventArgs& e) {
            if (e.page == failOn) throw ReportError(QStringLiteral("page %1 failed").arg(failOn));
        });
    }
};

TEST(PageViewer, RendersAPageAtATimeAndFillsInThePageCountAtTheEnd) {
    SteppedReport r;
    PageViewer viewer;
    viewer.resize(800, 600);
    viewer.setReport(&r.report);

    viewer.beginRender();
    EXPECT_TRUE(viewer.rendering());
    EXPECT_EQ(viewer.pageCount(), 1);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de ?"));
    viewer.grab();  // painting a page whose count is still open must not fail

    EXPECT_TRUE(viewer.renderNextPage());
    EXPECT_EQ(viewer.pageCount(), 2);
    viewer.lastPage();
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 2 de ?"));

    EXPECT_FALSE(viewer.renderNextPage()) << "the third page is the last";
    EXPECT_FALSE(viewer.rendering());
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.absolutePageNo(), 2) << "finishing keeps the page the user is on";
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 2 de 3"));
    EXPECT_EQ(test::textsOf(viewer.document(), "nofm"),
              QStringList({"Página 1 de 3", "Página 2 de 3", "Página 3 de 3"}));
    EXPECT_FALSE(viewer.renderNextPage());
}

TEST(PageViewer, AnErrorWhileRenderingEndsItAndKeepsThePagesShownAsIncomplete) {
    SteppedReport r;
    r.failOn = 3;
    PageViewer viewer;
    viewer.resize(800, 600);
    viewer.setReport(&r.report);
    int printed = -1;
    viewer.setPrintHook([&](const Document& doc) { printed = int(doc.pages.size()); });
    viewer.beginRender();
    EXPECT_TRUE(viewer.renderNextPage());
    EXPECT_THROW(viewer.renderNextPage(), ReportError);
    EXPECT_FALSE(viewer.rendering());
    EXPECT_FALSE(r.report.generating());
    EXPECT_EQ(viewer.pageCount(), 2);
    EXPECT_EQ(viewer.absolutePageNo(), 1);
    // The pages shown are not taken for the whole report: the status says so
    // and they are not printed.
    EXPECT_TRUE(viewer.incomplete());
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de 2 - relatório incompleto"));
    viewer.grab();  // the page count never came: painting must not fail
    EXPECT_THROW(viewer.print(), ReportError);
    EXPECT_EQ(printed, -1);

    // A new rendering starts from the beginning.
    r.failOn = 0;
    viewer.render();
    EXPECT_FALSE(viewer.incomplete());
    EXPECT_EQ(viewer.pageCount(), 3);
    EXPECT_EQ(viewer.statusText(), QStringLiteral("Página 1 de 3"));
    viewer.print();
    EXPECT_EQ(printed, 3);
}

TEST(PageViewer, PagingStaysInsideTheReportAndSaysWhereItIs) {
    PageViewer viewer;
    viewer.resize(800, 600);
    viewer.setDocument(pages(3));
    QSignalSpy changed(&viewer, &PageViewer::pageChanged);
    struct Step {
        std::function<void()> action;
        int page;
        int changes;  // pageChanged signals so far
    };
    const std::vector<Step> steps = {
        {[&] { viewer.nextPage(); }, 2, 1},   {[&] { viewer.lastPage(); }, 3, 2},
        {[&] { viewer.nextPage(); }, 3, 2},  // past the end: stays, no signal
        {[&] { viewer.gotoPage(99); }, 3, 2}, {[&] { viewer.gotoPage(-4); }, 1, 3},
        {[&] { viewer.priorPage(); }, 1, 3},  {[&] { viewer.gotoPage(2); }, 2, 4},
        {[&] { viewer.firstPage(); }, 1, 5},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].action();
        EXPECT_EQ(viewer.absolutePageNo(), steps[i].page) << "step " << i;
        EXPECT_EQ(changed.count(), steps[i].changes) << "step " << i;
        EXPECT_EQ(viewer.statusText(), QStringLiteral("Página %1 de 3").arg(steps[i].page));
    }
}

TEST(PageViewer, ZoomModesAndTheScrollRangeTheyGive) {
    PageViewer viewer;
    viewer.resize(830, 600);
    viewer.show();
    viewer.setDocument(pages(1));
    const double pageWidthPx = 210 / 25.4 * viewer.logicalDpiX();
    const double pageHeightPx = 297 / 25.4 * viewer.logicalDpiY();
    const int client = viewer.viewport()->width();

    viewer.setZoomMode(PageViewer::ZoomMode::PageWidth);
    EXPECT_NEAR(viewer.zoom(), (client - 60) / pageWidthPx, 1e-9);
    EXPECT_EQ(viewer.horizontalScrollBar()->maximum(), 0) << "page width needs no sideways scrolling";
    EXPECT_GT(viewer.verticalScrollBar()->maximum(), 0);

    viewer.setZoomMode(PageViewer::ZoomMode::WholePage);
    EXPECT_LE(viewer.zoom() * pageHeightPx, viewer.viewport()->height() - 60 + 1e-6);
    EXPECT_EQ(viewer.verticalScrollBar()->maximum(), 0);
    // A whole page narrower than the window stands in its middle.
    const QRectF whole = viewer.pageRect();
    EXPECT_NEAR(whole.left(), client - whole.right(), 1.0);
    EXPECT_GT(whole.left(), 60);

    viewer.setZoomPercentage(50);
    const QRectF half = viewer.pageRect();
    EXPECT_NEAR(half.left(), client - half.right(), 1.0) << "so does a page at a small zoom";

    viewer.setZoomPercentage(150);
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.5);
    EXPECT_EQ(viewer.zoomMode(), PageViewer::ZoomMode::Percentage);
    EXPECT_GT(viewer.horizontalScrollBar()->maximum(), 0);
}

TEST(PageViewer, PrintHandsTheShownPagesOver) {
    PageViewer viewer;
    int printed = 0;
    viewer.setPrintHook([&](const Document& doc) { printed = int(doc.pages.size()); });
    viewer.print();
    EXPECT_EQ(printed, 0) << "nothing to print before a report is shown";
    viewer.setDocument(pages(2));
    viewer.print();
    EXPECT_EQ(printed, 2);
}

// An archive of the first format has no checksum: the viewer says its pages
// are unverified for as long as they are shown; a later version carries no note.
TEST(PageViewer, AVersionOneArchiveIsShownAsUnverified) {
    PageViewer viewer;
    viewer.openArchive(QStringLiteral(NORVA_TEST_DATA_DIR "/data/archive-v1.raf"));
    EXPECT_TRUE(viewer.statusText().startsWith(QStringLiteral("Página 1 de "))) << viewer.statusText().toStdString();
    EXPECT_TRUE(viewer.statusText().contains(PageViewer::archiveVersion1Note())) << viewer.statusText().toStdString();
    viewer.nextPage();
    EXPECT_TRUE(viewer.statusText().contains(PageViewer::archiveVersion1Note()));

    QTemporaryDir dir;
    writeArchive(viewer.document(), dir.filePath("v2.raf"));
    viewer.openArchive(dir.filePath("v2.raf"));
    EXPECT_FALSE(viewer.statusText().contains(QStringLiteral("não verificado"))) << viewer.statusText().toStdString();
}

}  // namespace
}  // namespace norva::report
