/*
 * Tests the TNumEdit widget inside a shown dialog, next to a plain edit that serves as the place
 * to move the focus to. Values are set or typed, then text, selection and focus are compared. The
 * range is enforced on leaving the field, so those tests set a value first and then try to focus
 * the other edit.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>

#include "forms/NumEdit.h"

namespace norva::forms {
namespace {

class NumEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        number = new TNumEdit(&window);
        other = new QLineEdit(&window);
        number->setGeometry(10, 10, 120, 22);
        other->setGeometry(10, 40, 120, 22);
        // Counts completed exits, which lets a test tell a refused leaving from a real one.
        QObject::connect(number, &QLineEdit::editingFinished, [this] { ++exits; });
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QDialog window;
    TNumEdit* number = nullptr;
    QLineEdit* other = nullptr;
    int exits = 0;
};

TEST_F(NumEditTest, ValueIsEditedPlainAndShownFormatted) {
    number->SetValue(1234.5);
    EXPECT_EQ(number->text(), "1234,50");
    EXPECT_EQ(number->displayedText(), "1.234,50");
    number->SetShowSeparator(false);
    EXPECT_EQ(number->displayedText(), "1234,50");
    number->SetDecimals(3);
    EXPECT_EQ(number->text(), "1234,500");
    EXPECT_DOUBLE_EQ(number->Value(), 1234.5);
}

TEST_F(NumEditTest, TypingGoesThroughTheNumberRules) {
    number->SetValue(0);
    number->setFocus();
    EXPECT_EQ(number->selectedText(), "0,00") << "entering selects the whole text";
    // The 1 replaces the selected "0,00", the full stop becomes the comma and the x is refused,
    // leaving "12,5".
    QTest::keyClicks(number, "12.5x");
    EXPECT_EQ(number->text(), "12,5");
    QTest::keyClick(number, Qt::Key_Home);
    QTest::keyClick(number, Qt::Key_Minus);
    EXPECT_EQ(number->text(), "-12,5");
    EXPECT_DOUBLE_EQ(number->Value(), -12.5);
    QTest::keyClick(number, Qt::Key_End);
    QTest::keyClick(number, Qt::Key_Backspace);
    EXPECT_EQ(number->text(), "-12,");
}

TEST_F(NumEditTest, LeavingOutOfRangeKeepsTheFocus) {
    number->SetMinValue(1);
    number->SetMaxValue(10);
    int outOfRange = 0;
    number->SetOnOutOfRange([&](TNumEdit* sender) {
        EXPECT_EQ(sender, number);
        ++outOfRange;
    });
    number->setFocus();
    number->SetValue(11);

    // 11 lies above the maximum of 10, so the focus must come back with the whole text selected
    // for retyping.
    other->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), number);
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(exits, 0) << "the exit handling must not run";
    EXPECT_EQ(number->selectedText(), number->text());

    // The bounds are inclusive: 10 itself may leave.
    number->SetValue(10);
    other->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(exits, 1);
}

TEST_F(NumEditTest, NoRangeWhenBothBoundsAreZero) {
    number->setFocus();
    // No bounds are set here, and 0 to 0 means unlimited rather than only zero.
    number->SetValue(-99999);
    other->setFocus();
    EXPECT_EQ(QApplication::focusWidget(), other);
}

TEST_F(NumEditTest, ClickSelectsAllOnlyWhenItBringsTheFocus) {
    number->SetValue(15);
    other->setFocus();
    QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(5, 11));
    ASSERT_TRUE(number->hasFocus());
    EXPECT_EQ(number->selectedText(), "15,00");

    // The field already has the focus, so this click just places the caret and drops the
    // selection.
    QTest::mouseClick(number, Qt::LeftButton, {}, QPoint(5, 11));
    EXPECT_TRUE(number->selectedText().isEmpty());
}

}  // namespace
}  // namespace norva::forms
