/*
 * Tests the print form's commands, which start from a button, a menu entry or a shortcut and end
 * in one handler that is given the button as Sender. RecordingForm logs the handler calls and can
 * run extra code inside one, which lets tests start a second command, throw, or look at state
 * mid-command. MessageRecorder catches what would be shown to the user. Further tests cover
 * creation, closing, layout and the two modal windows, which are driven by timers queued before
 * the blocking call.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPrintDialog>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "MessageRecorder.h"
#include "forms/C_Print_Form7.h"
#include "forms/NumEdit.h"
#include "forms/U_Preview7.h"
#include "report/Report.h"

namespace norva::forms {
namespace {

using norva::test::MessageRecorder;

// A report form that records which of its handlers ran, and with what Sender.
class RecordingForm : public TCF_Print_Form7 {
public:
    struct Call {
        std::string handler;
        QObject* sender;
    };

    void B_VisualizaClick(QObject* Sender) override {
        // The call is logged before the extra code runs, so a handler that throws still counts.
        calls.push_back({"Visualiza", Sender});
        if (duringVisualiza) duringVisualiza();
    }
    void B_ImprimeClick(QObject* Sender) override { calls.push_back({"Imprime", Sender}); }
    void FormCreate(QObject* Sender) override {
        ++creations;
        // The base handler has to run too, since this override takes its place.
        TCF_Print_Form7::FormCreate(Sender);
    }

    // One handler for both commands, as the pH report does.
    void serveBothFromVisualiza() {
        // Passing Sender through keeps the pressed button visible to the shared handler, which can
        // then tell the two commands apart.
        bindClick(B_Imprime(), [this](QObject* Sender) { B_VisualizaClick(Sender); });
    }

    std::vector<Call> calls;
    // Empty by default; a test sets it to act while the command is still running.
    std::function<void()> duringVisualiza;
    int creations = 0;
};

class PrintFormTest : public ::testing::Test {
protected:
    void showActive() {
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    RecordingForm form;
    MessageRecorder messages;
};

TEST_F(PrintFormTest, HandlersSeeTheButtonAlsoWhenTheMenuStartsThem) {
    struct Case {
        const char* what;
        std::function<void()> trigger;
        std::string handler;
        QObject* sender;
    } cases[] = {
        {"button Visualiza", [&] { form.B_Visualiza()->click(); }, "Visualiza", form.B_Visualiza()},
        {"menu Visualiza1", [&] { form.Visualiza1()->trigger(); }, "Visualiza", form.B_Visualiza()},
        {"button Imprime", [&] { form.B_Imprime()->click(); }, "Imprime", form.B_Imprime()},
        {"menu Imprime1", [&] { form.Imprime1()->trigger(); }, "Imprime", form.B_Imprime()},
    };
    for (const Case& c : cases) {
        form.calls.clear();
        c.trigger();
        // Must be fatal, because the next lines index the first call.
        ASSERT_EQ(form.calls.size(), 1u) << c.what;
        EXPECT_EQ(form.calls[0].handler, c.handler) << c.what;
        EXPECT_EQ(form.calls[0].sender, c.sender) << c.what;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PrintFormTest, BoundHandlerServesTheOtherButtonWithThatButtonAsSender) {
    form.serveBothFromVisualiza();
    // The menu entry is used on purpose: it has to follow the handler bound to the button, not one
    // of its own.
    form.Imprime1()->trigger();
    ASSERT_EQ(form.calls.size(), 1u);
    EXPECT_EQ(form.calls[0].handler, "Visualiza");
    EXPECT_EQ(form.calls[0].sender, form.B_Imprime());
}

TEST_F(PrintFormTest, SecondCommandWhileOneRunsDoesNothingAndShowsNothing) {
    // These three starts happen inside the running handler, so each must be dropped without a call
    // or a message.
    form.duringVisualiza = [&] {
        form.B_Visualiza()->click();
        form.Visualiza1()->trigger();
        form.B_Imprime()->click();
    };
    form.B_Visualiza()->click();
    ASSERT_EQ(form.calls.size(), 1u);
    EXPECT_TRUE(messages.shown.empty());

    form.duringVisualiza = nullptr;
    form.B_Imprime()->click();
    form.B_Visualiza()->click();
    // One call from before plus these two makes 3; a guard still held would leave the count at 1.
    ASSERT_EQ(form.calls.size(), 3u) << "the guard must be released once the command ends";
    EXPECT_EQ(form.calls[1].handler, "Imprime");
}

TEST_F(PrintFormTest, FailingHandlerIsReportedAndLeavesTheNextClickWorking) {
    form.duringVisualiza = [] { throw std::runtime_error("Falha ao abrir a consulta"); };
    form.B_Visualiza()->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "Falha ao abrir a consulta");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Error);

    // SilentAbort ends the command like an error but adds no message, so the count stays at 1.
    form.duringVisualiza = [] { throw SilentAbort(); };
    form.B_Visualiza()->click();
    EXPECT_EQ(messages.shown.size(), 1u) << "a silent abort shows nothing";

    form.duringVisualiza = nullptr;
    form.B_Visualiza()->click();
    // Two failed commands and one normal one make 3, which shows that the guard is released when
    // an exception leaves the handler too.
    EXPECT_EQ(form.calls.size(), 3u);
}

TEST_F(PrintFormTest, ValueBeingTypedIsCommittedBeforeTheHandlerRuns) {
    auto* edit = new QLineEdit(&form);
    edit->setGeometry(10, 60, 100, 20);
    QString committed;
    QObject::connect(edit, &QLineEdit::editingFinished, [&] { committed = edit->text(); });
    QString seenByHandler;
    form.duringVisualiza = [&] { seenByHandler = committed; };
    showActive();
    edit->setFocus();
    QTest::keyClicks(edit, "42");

    // click() does not move the focus by itself, so the form has to take it from the edit first.
    // That fires editingFinished, and the handler then finds "42" already committed.
    form.B_Visualiza()->click();
    EXPECT_EQ(seenByHandler, "42");
    EXPECT_EQ(form.focusWidget(), nullptr);
}

TEST_F(PrintFormTest, FieldThatRefusesToLetGoStopsTheCommandSilently) {
    auto* page = new TNumEdit(&form);
    page->setGeometry(10, 60, 100, 20);
    page->SetMinValue(1);
    page->SetMaxValue(10);
    int outOfRange = 0;
    page->SetOnOutOfRange([&](TNumEdit*) { ++outOfRange; });
    showActive();
    page->setFocus();
    page->SetValue(11);

    // 11 is outside 1 to 10, so the field takes the focus back when the form tries to clear it,
    // and the command ends before its handler. The field's own callback is the only notice.
    form.B_Visualiza()->click();
    EXPECT_TRUE(form.calls.empty());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(QApplication::focusWidget(), page);

    page->SetValue(7);
    form.B_Visualiza()->click();
    EXPECT_EQ(form.calls.size(), 1u);
}

TEST_F(PrintFormTest, MenuShortcutsWorkOnlyWhereTheMenuIsAttached) {
    showActive();
    QTest::keyClick(&form, Qt::Key_I, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    QTest::keyClick(&form, Qt::Key_F4, Qt::ControlModifier);
    // Until the menu's actions are added to the form, their shortcuts do not fire there, so
    // neither printing nor closing happens.
    EXPECT_TRUE(form.calls.empty());
    EXPECT_TRUE(form.isVisible());

    // A derived form that attaches the menu gets the commands.
    form.addActions(form.Print_PopupMenu()->actions());
    QTest::keyClick(&form, Qt::Key_P, Qt::ControlModifier);
    ASSERT_EQ(form.calls.size(), 1u);
    EXPECT_EQ(form.calls[0].sender, form.B_Imprime());
    QTest::keyClick(&form, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PrintFormTest, DerivedCreationHandlerRunsOnceBeforeTheFirstShowing) {
    // A virtual call from the base constructor would not reach this class's FormCreate, so
    // creation has to wait for the first showing. The count is therefore 0 here, and hiding and
    // showing again must not raise it.
    EXPECT_EQ(form.creations, 0);
    showActive();
    EXPECT_EQ(form.creations, 1);
    form.hide();
    showActive();
    EXPECT_EQ(form.creations, 1);
}

TEST_F(PrintFormTest, SairClosesTheForm) {
    showActive();
    form.B_Sair()->click();
    EXPECT_FALSE(form.isVisible());
    // The button has closed the form, so it is shown again for the menu entry to have something to
    // close.
    showActive();
    form.Sair1()->trigger();
    EXPECT_FALSE(form.isVisible());
}

TEST_F(PrintFormTest, CommandButtonsSitSideBySideFromTheLeftOfTheToolBar) {
    showActive();
    // Positions are mapped to the tool bar, so panels in between do not matter. The buttons start
    // at 5, 70 and 143, which puts 65 and 73 pixels between neighbouring left edges.
    auto leftOf = [&](QWidget* button) { return button->mapTo(form.ToolBar1(), QPoint(0, 0)).x(); };
    EXPECT_EQ(leftOf(form.B_Visualiza()), 5);
    EXPECT_EQ(leftOf(form.B_Imprime()), 70);
    EXPECT_EQ(leftOf(form.B_Sair()), 143);
}

TEST_F(PrintFormTest, ConfiguraShowsThePrinterDialogWithPageRange) {
    bool shownWithPageRange = false;
    // B_ConfiguraClick blocks while the dialog is open, so the check is queued first and runs in
    // the dialog's own event loop. Rejecting the dialog ends that loop; if no print dialog is up,
    // the flag stays false and the test fails.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
            shownWithPageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
            dialog->reject();
        }
    });
    form.B_ConfiguraClick(&form);
    EXPECT_TRUE(shownWithPageRange);
}

TEST_F(PrintFormTest, PreviewShowsTheReportModallyThenReleasesTheWindow) {
    report::Report report;
    // QPointer turns null when the window is destroyed, which makes the release visible below.
    QPointer<TCF_Preview7> shown;
    QTimer::singleShot(0, [&] {
        shown = qobject_cast<TCF_Preview7*>(QApplication::activeModalWidget());
        if (shown) shown->close();
    });
    form.Preview(form.B_Visualiza(), report);
    ASSERT_FALSE(shown.isNull()) << "Preview must show the window modally";
    EXPECT_EQ(shown->parent(), nullptr);
    // Deferred deletion normally waits for an event loop, and none is running here after Preview
    // returns, so the pending deletes are delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "the window must be released after its showing";
}

}  // namespace
}  // namespace norva::forms
