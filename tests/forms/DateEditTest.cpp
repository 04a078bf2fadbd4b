#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include "MessageRecorder.h"
#include "forms/DateEdit.h"
#include "forms/DateText.h"

namespace norva::forms {
namespace {

using norva::test::MessageRecorder;

TEST(DateTextTest, TypedDatesAndTheDateEachGives) {
    const QDate today(2027, 1, 1);
    const struct {
        const char* typed;
        TypedDate::Kind kind;
        QDate date;
    } cases[] = {
        {"10/12/2026", TypedDate::Valid, {2026, 12, 10}},
        {"5/3/2026", TypedDate::Valid, {2026, 3, 5}},
        {"05032026", TypedDate::Valid, {2026, 3, 5}},
        {"10122026", TypedDate::Valid, {2026, 12, 10}},
        {"101226", TypedDate::Valid, {2026, 12, 10}},
        {"1012", TypedDate::Valid, {2027, 12, 10}},
        {"10/12", TypedDate::Valid, {2027, 12, 10}},
        {"5-3-26", TypedDate::Valid, {2026, 3, 5}},
        {"5.3.2026", TypedDate::Valid, {2026, 3, 5}},
        {" 10 / 12 / 2026 ", TypedDate::Valid, {2026, 12, 10}},
        {"10 12 2026", TypedDate::Valid, {2026, 12, 10}},
        {"29/02/2028", TypedDate::Valid, {2028, 2, 29}},
        {"1/1/76", TypedDate::Valid, {2076, 1, 1}},
        {"1/1/77", TypedDate::Valid, {1977, 1, 1}},
        {"1/1/00", TypedDate::Valid, {2000, 1, 1}},
        {"", TypedDate::Empty, {}},
        {"   ", TypedDate::Empty, {}},
        {"31/02/2026", TypedDate::Invalid, {}},
        {"29/02/2027", TypedDate::Invalid, {}},
        {"00/00/0000", TypedDate::Invalid, {}},
        {"32/01/2026", TypedDate::Invalid, {}},
        {"10/13/2026", TypedDate::Invalid, {}},
        {"1/1/0000", TypedDate::Invalid, {}},
        {"ab/cd/efgh", TypedDate::Invalid, {}},
        {"10/dez/2026", TypedDate::Invalid, {}},
        {"5032026", TypedDate::Invalid, {}},  // 5/03 or 50/3: refused, not guessed
        {"10/12/202", TypedDate::Invalid, {}},
        {"10//12/2026", TypedDate::Invalid, {}},
        {"10/12/2026/1", TypedDate::Invalid, {}},
        {"100/12/2026", TypedDate::Invalid, {}},
        {"1e5", TypedDate::Invalid, {}},
    };
    for (const auto& c : cases) {
        const TypedDate got = readTypedDate(QString::fromUtf8(c.typed), today);
        EXPECT_EQ(got.kind, c.kind) << '"' << c.typed << '"';
        if (c.kind == TypedDate::Valid) {
            EXPECT_EQ(got.date, c.date) << '"' << c.typed << '"';
        }
    }
}

class DateEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        before = new QLineEdit(&window);
        date = new TDateEdit(&window);
        after = new QLineEdit(&window);
        before->setGeometry(10, 10, 140, 22);
        date->setGeometry(10, 40, 140, 22);
        after->setGeometry(10, 70, 140, 22);
        date->setFieldCaption(QStringLiteral("Data do Abate"));
        date->setDate(QDate(2027, 1, 1));
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
    }

    // The date's text starts at its left edge, past the frame.
    QPoint startOfText() const { return QPoint(4, date->height() / 2); }

    QDialog window;
    QLineEdit* before = nullptr;
    TDateEdit* date = nullptr;
    QLineEdit* after = nullptr;
    MessageRecorder messages;
};

TEST_F(DateEditTest, WhatIsTypedAfterTabAClickOrADoubleClickIsTheDate) {
    enum Entry { Tab, ClickAtStart, DoubleClick };
    const struct {
        Entry entry;
        const char* typed;
        QDate date;
    } cases[] = {
        {Tab, "10/12/2026", {2026, 12, 10}},          {Tab, "5/3/2026", {2026, 3, 5}},
        {ClickAtStart, "10/12/2026", {2026, 12, 10}}, {ClickAtStart, "10122026", {2026, 12, 10}},
        {ClickAtStart, "5/3/26", {2026, 3, 5}},       {DoubleClick, "10/12/2026", {2026, 12, 10}},
        {DoubleClick, "05032026", {2026, 3, 5}},
    };
    for (const auto& c : cases) {
        date->setDate(QDate(2027, 1, 1));
        before->setFocus();
        switch (c.entry) {
            case Tab: QTest::keyClick(before, Qt::Key_Tab); break;
            case ClickAtStart: QTest::mouseClick(date, Qt::LeftButton, {}, startOfText()); break;
            case DoubleClick:
                QTest::mouseClick(date, Qt::LeftButton, {}, startOfText());
                QTest::mouseDClick(date, Qt::LeftButton, {}, startOfText());
                break;
        }
        ASSERT_TRUE(date->hasFocus());
        QTest::keyClicks(date, c.typed);
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus()) << c.typed;
        EXPECT_EQ(date->text().toStdString(), dateText(c.date).toStdString()) << c.typed << " entry " << c.entry;
        EXPECT_EQ(date->date(), c.date) << c.typed;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DateEditTest, IsOneTabStop) {
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(date->hasFocus());
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus());
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_TRUE(date->hasFocus());
}

TEST_F(DateEditTest, ANonDateIsRefusedOnceNamingTheFieldAndTheFieldStaysUsable) {
    for (const char* typed : {"31/02/2026", "abc", "00/00/0000"}) {
        messages.shown.clear();
        QTest::keyClick(before, Qt::Key_Tab);
        QTest::keyClicks(date, typed);
        QTest::keyClick(date, Qt::Key_Tab);
        ASSERT_EQ(messages.shown.size(), 1u) << typed;
        EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("\"Data do Abate\""))) << typed;
        EXPECT_TRUE(messages.shown[0].text.contains(QString::fromUtf8(typed)));
        EXPECT_TRUE(date->hasFocus()) << typed;
        EXPECT_EQ(date->date(), QDate(2027, 1, 1)) << typed;
        // The whole wrong text is selected: typing again replaces it.
        QTest::keyClicks(date, "29/02/2028");
        QTest::keyClick(date, Qt::Key_Tab);
        EXPECT_TRUE(after->hasFocus());
        EXPECT_EQ(date->date(), QDate(2028, 2, 29));
        date->setDate(QDate(2027, 1, 1));
        before->setFocus();
    }
}

TEST_F(DateEditTest, ClosingTheWindowOverAWrongDateSaysNothing) {
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClicks(date, "31/02/2026");
    window.close();
    EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text.toStdString();
    EXPECT_EQ(date->date(), QDate(2027, 1, 1));
}

TEST_F(DateEditTest, EmptiedFieldHoldsNoDate) {
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClick(date, Qt::Key_Delete);
    QTest::keyClick(date, Qt::Key_Tab);
    EXPECT_FALSE(date->date().has_value());
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(DateEditTest, CalendarOpensFromTheKeyboardInPortugueseAndSetsTheDate) {
    QTest::keyClick(before, Qt::Key_Tab);
    QTest::keyClick(date, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(date->calendarPopup()->isVisible());
    EXPECT_EQ(date->calendar()->selectedDate(), QDate(2027, 1, 1));
    EXPECT_EQ(date->calendar()->locale().monthName(12), QStringLiteral("dezembro"));
    EXPECT_EQ(date->calendar()->locale().dayName(1), QStringLiteral("segunda-feira"));
    auto* days = date->calendar()->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    QTest::keyClick(days, Qt::Key_Right);
    QTest::keyClick(days, Qt::Key_Return);
    EXPECT_FALSE(date->calendarPopup()->isVisible());
    EXPECT_EQ(date->date(), QDate(2027, 1, 2));
    EXPECT_EQ(date->text(), QStringLiteral("02/01/2027"));
}

}  // namespace
}  // namespace norva::forms
