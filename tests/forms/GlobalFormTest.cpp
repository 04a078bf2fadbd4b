#include <gtest/gtest.h>

#include <memory>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>

#include "forms/C_Global_Form7.h"
#include "forms/FormKeys.h"

namespace norva::forms {
namespace {

TEST(NextGridColumn, MovesRightAndWrapsToTheFirstColumn) {
    struct Case {
        int selected, count, expected;
    } cases[] = {
        {0, 3, 1}, {1, 3, 2}, {2, 3, 0}, {0, 1, 0}, {-1, 3, 0}, {0, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextGridColumn(c.selected, c.count), c.expected) << c.selected << " of " << c.count;
}

TEST(EnterAction, OnlyPlainEnterIsTakenAndGridsKeepIt) {
    QTableView grid;
    QLineEdit edit;
    EXPECT_EQ(enterAction(Qt::Key_Return, Qt::NoModifier, &edit), EnterAction::NextControl);
    EXPECT_EQ(enterAction(Qt::Key_Enter, Qt::KeypadModifier, &edit), EnterAction::NextControl);
    EXPECT_EQ(enterAction(Qt::Key_Return, Qt::ShiftModifier, &edit), EnterAction::NextControl);
    EXPECT_EQ(enterAction(Qt::Key_Return, Qt::NoModifier, nullptr), EnterAction::NextControl);
    EXPECT_EQ(enterAction(Qt::Key_Return, Qt::NoModifier, &grid), EnterAction::NextColumn);
    EXPECT_EQ(enterAction(Qt::Key_Return, Qt::ControlModifier, &edit), EnterAction::PassOn);
    EXPECT_EQ(enterAction(Qt::Key_Escape, Qt::NoModifier, &edit), EnterAction::PassOn);
    EXPECT_EQ(enterAction(Qt::Key_Tab, Qt::NoModifier, &grid), EnterAction::PassOn);
}

// A form body like the report form's: edit, memo, edit, grid in tab order.
class GlobalFormKeys : public ::testing::Test {
protected:
    void SetUp() override {
        form = std::make_unique<TCF_Global_Form7>();
        edit = new QLineEdit(form.get());
        memo = new QPlainTextEdit(form.get());
        after = new QLineEdit(form.get());
        grid = new QTableView(form.get());
        model = new QStandardItemModel(2, 3, form.get());
        grid->setModel(model);
        edit->setGeometry(10, 50, 100, 20);
        memo->setGeometry(10, 80, 200, 60);
        after->setGeometry(10, 150, 100, 20);
        grid->setGeometry(220, 50, 300, 120);
        QWidget::setTabOrder(edit, memo);
        QWidget::setTabOrder(memo, after);
        QWidget::setTabOrder(after, grid);
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }

    void focusOn(QWidget* widget) {
        widget->setFocus(Qt::OtherFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), widget);
    }

    std::unique_ptr<TCF_Global_Form7> form;
    QLineEdit* edit = nullptr;
    QPlainTextEdit* memo = nullptr;
    QLineEdit* after = nullptr;
    QTableView* grid = nullptr;
    QStandardItemModel* model = nullptr;
};

TEST_F(GlobalFormKeys, EnterInAnEditMovesToTheNextControl) {
    focusOn(edit);
    edit->setText("abc");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), memo);
    EXPECT_EQ(edit->text(), "abc");
    EXPECT_TRUE(form->isVisible()) << "Enter must not accept the dialog";
}

TEST_F(GlobalFormKeys, EnterInAMemoMovesOnAndLeavesItsTextAlone) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        focusOn(memo);
        memo->setPlainText("linha um");
        memo->moveCursor(QTextCursor::End);
        QTest::keyClick(memo, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(memo->toPlainText(), "linha um");
        EXPECT_EQ(QApplication::focusWidget(), after);
    }
}

TEST_F(GlobalFormKeys, EnterInAGridSelectsTheNextColumnOfTheSameRowAndWraps) {
    focusOn(grid);
    grid->setCurrentIndex(model->index(1, 0));
    const int expectedColumns[] = {1, 2, 0, 1};
    for (int expected : expectedColumns) {
        QTest::keyClick(grid, Qt::Key_Return);
        EXPECT_EQ(grid->currentIndex().column(), expected);
        EXPECT_EQ(grid->currentIndex().row(), 1);
        EXPECT_EQ(QApplication::focusWidget(), grid);
    }
}

TEST_F(GlobalFormKeys, EscDoesNothing) {
    focusOn(edit);
    edit->setText("abc");
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->text(), "abc");
}

TEST_F(GlobalFormKeys, OtherKeysReachTheControl) {
    focusOn(memo);
    memo->clear();
    QTest::keyClicks(memo, "pH 5,8");
    EXPECT_EQ(memo->toPlainText(), "pH 5,8");
    EXPECT_EQ(QApplication::focusWidget(), memo);
}

}  // namespace
}  // namespace norva::forms

namespace norva::forms {
namespace {

TEST(OpenForms, ASecondFormAtTheSamePlaceStepsDownAndRight) {
    TCF_Global_Form7 first, second, third;
    for (TCF_Global_Form7* form : {&first, &second, &third}) form->move(40, 40);
    first.show();
    second.show();
    third.show();
    EXPECT_EQ(first.pos(), QPoint(40, 40));
    EXPECT_GT(second.pos().x(), first.pos().x());
    EXPECT_GT(second.pos().y(), first.pos().y());
    EXPECT_NE(third.pos(), second.pos());
    EXPECT_NE(third.pos(), first.pos());
    // Closed, its place is free again.
    second.hide();
    TCF_Global_Form7 fourth;
    fourth.move(first.pos());
    fourth.show();
    EXPECT_NE(fourth.pos(), first.pos());
    EXPECT_NE(fourth.pos(), third.pos());
}

TEST(OpenForms, AFormPlacedPastTheScreensEdgeIsShownOnIt) {
    TCF_Global_Form7 form;
    form.move(5000, 4000);
    form.show();
    const QRect room = form.screen()->availableGeometry();
    EXPECT_TRUE(room.contains(form.frameGeometry())) << form.pos().x() << "," << form.pos().y();
}

}  // namespace
}  // namespace norva::forms
