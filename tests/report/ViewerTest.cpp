#include <gtest/gtest.h>

#include <QScrollBar>
#include <QSignalSpy>

#include "report/PageViewer.h"

namespace norva::report {
namespace {

Document pages(int count, Mm100 width = 21000, Mm100 height = 29700)
{
    Document doc;
    for (int i = 0; i < count; ++i)
        doc.pages.push_back(Page{width, height, {RectOp{QRect(1000, 1000, 5000, 5000), 0xff000000, 0, 0, QString()}}, {}});
    return doc;
}

TEST(PageViewer, PagingStaysInsideTheReportAndSaysWhereItIs)
{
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
        {[&] { viewer.nextPage(); }, 2, 1},
        {[&] { viewer.lastPage(); }, 3, 2},
        {[&] { viewer.nextPage(); }, 3, 2},   // past the end: stays, no signal
        {[&] { viewer.gotoPage(99); }, 3, 2},
        {[&] { viewer.gotoPage(-4); }, 1, 3},
        {[&] { viewer.priorPage(); }, 1, 3},
        {[&] { viewer.gotoPage(2); }, 2, 4},
        {[&] { viewer.firstPage(); }, 1, 5},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        steps[i].action();
        EXPECT_EQ(viewer.absolutePageNo(), steps[i].page) << "step " << i;
        EXPECT_EQ(changed.count(), steps[i].changes) << "step " << i;
        EXPECT_EQ(viewer.statusText(), QStringLiteral("Página %1 de 3").arg(steps[i].page));
    }
}

TEST(PageViewer, ZoomModesAndTheScrollRangeTheyGive)
{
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

    viewer.setZoomPercentage(150);
    EXPECT_DOUBLE_EQ(viewer.zoom(), 1.5);
    EXPECT_EQ(viewer.zoomMode(), PageViewer::ZoomMode::Percentage);
    EXPECT_GT(viewer.horizontalScrollBar()->maximum(), 0);
}

TEST(PageViewer, PrintHandsTheShownPagesOver)
{
    PageViewer viewer;
    int printed = 0;
    viewer.setPrintHook([&](const Document& doc) { printed = int(doc.pages.size()); });
    viewer.print();
    EXPECT_EQ(printed, 0) << "nothing to print before a report is shown";
    viewer.setDocument(pages(2));
    viewer.print();
    EXPECT_EQ(printed, 2);
}

}  // namespace
}  // namespace norva::report
