// The preview window's page field as the user meets it: what Enter does with
// what was typed, when leaving the field counts, and how the paging group
// sits on a wide screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QTest>
#include <QToolButton>

#include "FontFamilies.h"
#include "MessageRecorder.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview7.h"
#include "report/DesignJson.h"
#include "report/MemoryPipeline.h"
#include "report/PageViewer.h"
#include "report/Report.h"

namespace norva::forms {
namespace {

using norva::test::MessageRecorder;

// A five-page report in a shown, active preview window.
class PageField : public ::testing::Test {
protected:
    void SetUp() override {
        report_.setDesign(report::parseDesign(R"({"name": "five", "pipeline": "rows",
          "bands": [{"type": "detail", "name": "det", "height": 250, "elements": [
            {"type": "dataText", "name": "n", "field": "N", "left": 0, "top": 0, "width": 30, "height": 6}]}]})"));
        std::vector<report::MemoryPipeline::Row> rows;
        for (int i = 1; i <= 5; ++i) rows.push_back({QVariant(qlonglong(i))});
        rows_.setData({"N"}, std::move(rows));
        report_.pipelines().add("rows", &rows_);
        preview_.resize(1600, 700);
        preview_.attach(report_);
        preview_.ppViewer1()->setPrintHook([](const report::Document&) {});
        preview_.show();
        QApplication::setActiveWindow(&preview_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&preview_));
        ASSERT_TRUE(QTest::qWaitFor([this] { return !preview_.ppViewer1()->rendering(); }));
    }

    TNumEdit* field() { return preview_.NumEdit1(); }
    int page() { return preview_.ppViewer1()->absolutePageNo(); }
    void typeAndEnter(const QString& text) {
        field()->setFocus();
        field()->setText(text);
        QTest::keyClick(field(), Qt::Key_Return);
    }
    void focusOut(Qt::FocusReason reason) {
        QFocusEvent out(QEvent::FocusOut, reason);
        QApplication::sendEvent(field(), &out);
    }

    report::Report report_;
    report::MemoryPipeline rows_;
    TCF_Preview7 preview_;
    MessageRecorder messages;
};

TEST_F(PageField, AfterEveryGoToTheFieldShowsThePageOnScreen) {
    struct Case {
        const char* typed;
        int page;       // where the viewer is afterwards
        size_t errors;  // messages for this one Enter
    };
    // From page 2 each time. The viewer decides about pages out of range (it
    // goes to the nearest end); the field then shows that page, not the
    // number typed. Letters read as 0.
    for (const Case& c : {Case{"3", 3, 0}, Case{"99", 5, 0}, Case{"0", 1, 0}, Case{"-1", 1, 0}, Case{"9999", 5, 0},
                          Case{"99999999999", 2, 1}, Case{"abc", 1, 0}, Case{"1e5", 5, 0}}) {
        preview_.ppViewer1()->gotoPage(2);
        messages.shown.clear();
        typeAndEnter(QString::fromLatin1(c.typed));
        EXPECT_EQ(page(), c.page) << c.typed;
        EXPECT_EQ(messages.shown.size(), c.errors) << c.typed;
        if (c.errors == 0) {
            EXPECT_EQ(field()->Value(), double(page())) << c.typed;
        }
    }
}

TEST_F(PageField, AConversionErrorIsShownOncePerEnterNotOnEveryFocusLoss) {
    typeAndEnter(QStringLiteral("99999999999"));
    ASSERT_EQ(messages.shown.size(), 1u);

    // Another window taking over, a menu, and the window closing are no
    // leaving of the field.
    focusOut(Qt::ActiveWindowFocusReason);
    focusOut(Qt::PopupFocusReason);
    QTest::keyClick(field(), Qt::Key_P, Qt::ControlModifier);
    EXPECT_EQ(messages.shown.size(), 1u);

    // The refused number is gone from the field: leaving it goes to the page
    // on screen, without a second message.
    focusOut(Qt::TabFocusReason);
    EXPECT_EQ(messages.shown.size(), 1u);

    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(preview_.isVisible());
    EXPECT_EQ(messages.shown.size(), 1u);
}

TEST_F(PageField, ARefusedNumberGivesWayToThePageOnScreen) {
    preview_.ppViewer1()->gotoPage(4);
    for (const char* typed : {"99999999999", "1e99999999999"}) {
        messages.shown.clear();
        field()->setFocus();
        field()->selectAll();
        QTest::keyClicks(field(), typed);  // the field takes the digits only
        QTest::keyClick(field(), Qt::Key_Return);
        ASSERT_EQ(messages.shown.size(), 1u) << typed;
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("Ir para a página"))) << typed;
        EXPECT_EQ(page(), 4) << typed;
        EXPECT_EQ(field()->text(), QStringLiteral("4")) << typed;
        EXPECT_TRUE(preview_.L_Status()->text().contains(QLatin1Char('4'))) << typed;
    }
}

TEST_F(PageField, EveryControlIsInTheModulesOneFontFamily) {
    EXPECT_EQ(norva::test::fontFamilies(&preview_), (std::set<std::string>{"Liberation Sans"}));
}

TEST_F(PageField, TabGoesRoundThePageFieldTheZoomListAndThePages) {
    field()->setFocus();
    QStringList order;
    for (int i = 0; i < 4; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order.join(' ').toStdString(), "AdrockComboBox1 ppViewer1 NumEdit1 AdrockComboBox1");
    for (auto* button : preview_.findChildren<QToolButton*>())
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus) << button->objectName().toStdString();
}

TEST_F(PageField, FourDigitPagesFitAndThePagingGroupKeepsItsButtonsTogether) {
    // The field's display form of page 9999, inside its frame and margins.
    const QString widest = field()->locale().toString(9999);
    EXPECT_LE(field()->fontMetrics().horizontalAdvance(widest) + 8, field()->width());

    auto* group = preview_.findChild<QFrame*>(QStringLiteral("Panel2"));
    ASSERT_NE(group, nullptr);
    EXPECT_LE(group->width(), std::max(group->minimumWidth(), group->sizeHint().width()))
        << "the window is 1600 pixels wide";
    // Left to right without gaps or overlaps.
    const QList<QWidget*> row = {
        preview_.findChild<QToolButton*>("SpeedButton3"), preview_.findChild<QToolButton*>("SpeedButton4"), field(),
        preview_.findChild<QToolButton*>("SpeedButton5"), preview_.findChild<QToolButton*>("SpeedButton6")};
    for (int i = 1; i < row.size(); ++i) {
        const int gap = row[i]->geometry().left() - row[i - 1]->geometry().right() - 1;
        EXPECT_GE(gap, 0) << i;
        EXPECT_LE(gap, 2) << i;
    }
}

}  // namespace
}  // namespace norva::forms
