// The preview window under the offscreen platform: one rendering per showing,
// the zoom list, the page field's keys, the local menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "MessageRecorder.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview7.h"
#include "report/DesignJson.h"
#include "report/MemoryPipeline.h"
#include "report/PageViewer.h"
#include "report/Report.h"

namespace norva::forms {
namespace {

using report::PageViewer;

// A five-page A4 report that counts how often it is generated.
class PreviewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        report_.setDesign(report::parseDesign(R"({"name": "five", "pipeline": "rows", "beforePrint": "started",
          "bands": [{"type": "detail", "name": "det", "height": 250, "elements": [
            {"type": "dataText", "name": "n", "field": "N", "left": 0, "top": 0, "width": 30, "height": 6}]}]})"));
        std::vector<report::MemoryPipeline::Row> rows;
        for (int i = 1; i <= 5; ++i) rows.push_back({QVariant(qlonglong(i))});
        rows_.setData({"N"}, std::move(rows));
        report_.pipelines().add("rows", &rows_);
        report_.handlers().bind("started", [this](report::EventArgs&) { ++generations_; });

        preview_.resize(900, 700);
        preview_.attach(report_);
        preview_.ppViewer1()->setPrintHook([this](const report::Document& d) { printedPages_ = int(d.pages.size()); });
        preview_.show();
        QApplication::setActiveWindow(&preview_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview_));
        // The window lays the pages after the first out between its events.
        ASSERT_TRUE(QTest::qWaitFor([this] { return !viewer()->rendering(); }));
    }
    PageViewer* viewer() { return preview_.ppViewer1(); }
    QScrollBar* vertical() { return viewer()->verticalScrollBar(); }
    void key(int k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(preview_.NumEdit1(), Qt::Key(k), m); }

    report::Report report_;
    report::MemoryPipeline rows_;
    TCF_Preview7 preview_;
    int generations_ = 0;
    int printedPages_ = 0;
    norva::test::MessageRecorder messages_;
};

TEST_F(PreviewFixture, OpensOnTheFirstPageAtPageWidthRenderedOnce) {
    EXPECT_EQ(generations_, 1);
    EXPECT_EQ(viewer()->pageCount(), 5);
    EXPECT_EQ(viewer()->absolutePageNo(), 1);
    EXPECT_EQ(viewer()->zoomMode(), PageViewer::ZoomMode::PageWidth);
    EXPECT_EQ(preview_.AdrockComboBox1()->currentText(), "Largura da Página");
    EXPECT_EQ(preview_.NumEdit1()->Value(), 1.0);
    EXPECT_EQ(preview_.L_Status()->text(), viewer()->statusText());
    EXPECT_EQ(preview_.L_Status()->text(), "Página 1 de 5");
    EXPECT_EQ(QApplication::focusWidget(), preview_.NumEdit1());

    // Entering the page field again renders nothing; a new showing renders again.
    preview_.AdrockComboBox1()->setFocus();
    preview_.NumEdit1()->setFocus();
    EXPECT_EQ(generations_, 1);
    preview_.hide();
    preview_.show();
    EXPECT_EQ(generations_, 2);
}

// Whether the window showed page 1 while a later page was being laid out is
// read from inside the layout of that page: no clock involved.
TEST(PreviewWhileLayingOut, ShowsPageOneBeforeTheLastPageIsLaidOut) {
    report::Report report;
    report.setDesign(report::parseDesign(R"({"name": "three", "pipeline": "rows",
      "bands": [
        {"type": "pageHeader", "name": "top", "height": 10, "beforePrint": "page"},
        {"type": "detail", "name": "det", "height": 200},
        {"type": "pageFooter", "name": "foot", "height": 10, "elements": [
          {"type": "systemVariable", "name": "nofm", "variable": "pageNofM", "left": 0, "top": 0, "width": 40,
           "height": 6}]}]})"));
    report::MemoryPipeline rows;
    rows.setData({"N"}, {{QVariant(1)}, {QVariant(2)}, {QVariant(3)}});
    report.pipelines().add("rows", &rows);

    TCF_Preview7 preview;
    struct Seen {
        int page = -1;
        QString status, field;
    };
    std::vector<Seen> seen;
    report.handlers().bind("page", [&](report::EventArgs&) {
        seen.push_back({preview.ppViewer1()->absolutePageNo(), preview.L_Status()->text(), preview.NumEdit1()->text()});
    });
    preview.resize(900, 700);
    preview.attach(report);
    preview.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !preview.ppViewer1()->rendering(); }));

    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].page, 0) << "nothing is shown before page 1 exists";
    for (size_t page : {1u, 2u}) {
        EXPECT_EQ(seen[page].page, 1) << "while laying out page " << page + 1;
        EXPECT_EQ(seen[page].status, QStringLiteral("Página 1 de ?")) << page;
        EXPECT_EQ(seen[page].field, QStringLiteral("1")) << page;
    }
    EXPECT_EQ(preview.L_Status()->text(), QStringLiteral("Página 1 de 3"));
    EXPECT_EQ(preview.ppViewer1()->pageCount(), 3);
}

TEST_F(PreviewFixture, ZoomListSetsTheViewerAndReturnsTheFocusToThePageField) {
    struct Case {
        const char* item;
        PageViewer::ZoomMode mode;
        int percent;
    };
    const Case cases[] = {
        {"Página Inteira", PageViewer::ZoomMode::WholePage, -1},
        {"Tamanho Normal", PageViewer::ZoomMode::Percentage, 100},
        {"10%", PageViewer::ZoomMode::Percentage, 10},
        {"25%", PageViewer::ZoomMode::Percentage, 25},
        {"50%", PageViewer::ZoomMode::Percentage, 50},
        {"75%", PageViewer::ZoomMode::Percentage, 75},
        {"100%", PageViewer::ZoomMode::Percentage, 100},
        {"150%", PageViewer::ZoomMode::Percentage, 150},
        {"Largura da Página", PageViewer::ZoomMode::PageWidth, -1},
    };
    for (const Case& c : cases) {
        preview_.AdrockComboBox1()->setFocus();
        preview_.AdrockComboBox1()->setCurrentText(QString::fromUtf8(c.item));
        EXPECT_EQ(viewer()->zoomMode(), c.mode) << c.item;
        if (c.percent > 0) {
            EXPECT_EQ(viewer()->zoomPercentage(), c.percent) << c.item;
        }
        EXPECT_EQ(QApplication::focusWidget(), preview_.NumEdit1()) << c.item;
    }
}

TEST_F(PreviewFixture, PageFieldKeys) {
    struct Case {
        const char* name;
        int startPage;
        int startScroll;  // -1: the bottom
        int key;
        Qt::KeyboardModifiers mods;
        int page;
        int scroll;  // -1: the bottom
    };
    const int step = vertical()->singleStep();
    const Case cases[] = {
        {"Ctrl+End: last page", 2, 0, Qt::Key_End, Qt::ControlModifier, 5, 0},
        {"Ctrl+Shift+End: bottom only", 2, 0, Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, 2, -1},
        {"End: bottom", 3, 0, Qt::Key_End, Qt::NoModifier, 3, -1},
        {"Ctrl+Home: first page", 4, 0, Qt::Key_Home, Qt::ControlModifier, 1, 0},
        {"Home: top", 4, -1, Qt::Key_Home, Qt::NoModifier, 4, 0},
        {"PgDn inside the page", 2, 0, Qt::Key_PageDown, Qt::NoModifier, 2, 10 * step},
        {"PgDn at the bottom: next page, top", 2, -1, Qt::Key_PageDown, Qt::NoModifier, 3, 0},
        {"PgDn at the bottom of the last", 5, -1, Qt::Key_PageDown, Qt::NoModifier, 5, 0},
        {"PgUp inside the page", 2, 10 * step + 3, Qt::Key_PageUp, Qt::NoModifier, 2, 3},
        {"PgUp at the top of page 2", 2, 0, Qt::Key_PageUp, Qt::NoModifier, 1, -1},
        {"PgUp at the top of page 1", 1, 0, Qt::Key_PageUp, Qt::NoModifier, 1, -1},
        {"Down", 1, 0, Qt::Key_Down, Qt::NoModifier, 1, step},
        {"Up", 1, 2 * step, Qt::Key_Up, Qt::NoModifier, 1, step},
    };
    ASSERT_GT(vertical()->maximum(), 10 * step + 3) << "the page must be taller than the window";
    for (const Case& c : cases) {
        viewer()->gotoPage(c.startPage);
        vertical()->setValue(c.startScroll < 0 ? vertical()->maximum() : c.startScroll);
        key(c.key, c.mods);
        EXPECT_EQ(viewer()->absolutePageNo(), c.page) << c.name;
        EXPECT_EQ(vertical()->value(), c.scroll < 0 ? vertical()->maximum() : c.scroll) << c.name;
        EXPECT_EQ(preview_.NumEdit1()->Value(), c.page) << c.name;
    }

    preview_.AdrockComboBox1()->setCurrentText("150%");
    QScrollBar* horizontal = viewer()->horizontalScrollBar();
    horizontal->setValue(0);
    key(Qt::Key_Right);
    EXPECT_EQ(horizontal->value(), horizontal->singleStep());
    key(Qt::Key_Left);
    EXPECT_EQ(horizontal->value(), 0);
}

TEST_F(PreviewFixture, TypingAPageNumberAndEnterGoesThere) {
    preview_.NumEdit1()->selectAll();
    QTest::keyClicks(preview_.NumEdit1(), "3");
    key(Qt::Key_Return);
    EXPECT_EQ(viewer()->absolutePageNo(), 3);
    EXPECT_EQ(preview_.NumEdit1()->Value(), 3.0);

    // A number beyond the integer range is refused with the conversion error.
    preview_.NumEdit1()->setText("99999999999");
    key(Qt::Key_Return);
    EXPECT_EQ(viewer()->absolutePageNo(), 3);
    ASSERT_EQ(messages_.shown.size(), 1u);
    EXPECT_TRUE(messages_.shown[0].text.contains(QString::fromUtf8("não é um número de página válido")))
        << messages_.shown[0].text.toStdString();
}

TEST_F(PreviewFixture, MenuShortcutsWorkFromAnyControl) {
    QTest::keyClick(preview_.NumEdit1(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), preview_.AdrockComboBox1());
    QTest::keyClick(preview_.AdrockComboBox1(), Qt::Key_G, Qt::ControlModifier);
    EXPECT_EQ(QApplication::focusWidget(), preview_.NumEdit1());
    QTest::keyClick(preview_.NumEdit1(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(printedPages_, 5);
    EXPECT_TRUE(preview_.isVisible()) << "printing leaves the window open";
    QTest::keyClick(preview_.AdrockComboBox1(), Qt::Key_Escape);
    EXPECT_FALSE(preview_.isVisible());
}

TEST_F(PreviewFixture, PageButtons) {
    auto button = [&](const char* name) { return preview_.findChild<QToolButton*>(name); };
    QTest::mouseClick(button("SpeedButton6"), Qt::LeftButton);
    EXPECT_EQ(viewer()->absolutePageNo(), 5);
    QTest::mouseClick(button("SpeedButton4"), Qt::LeftButton);
    EXPECT_EQ(viewer()->absolutePageNo(), 4);
    QTest::mouseClick(button("SpeedButton3"), Qt::LeftButton);
    EXPECT_EQ(viewer()->absolutePageNo(), 1);
    QTest::mouseClick(button("SpeedButton5"), Qt::LeftButton);
    EXPECT_EQ(viewer()->absolutePageNo(), 2);
    EXPECT_EQ(preview_.NumEdit1()->Value(), 2.0);
    QTest::mouseClick(preview_.B_Sair(), Qt::LeftButton);
    EXPECT_FALSE(preview_.isVisible());
}

}  // namespace
}  // namespace norva::forms
