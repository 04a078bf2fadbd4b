#include "DialogSteps.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QTest>
#include <QTimer>

namespace norva::test {

void whenShown(QDialog& dialog, std::function<void()> steps) {
    QTimer::singleShot(0, &dialog, [steps = std::move(steps)] { steps(); });
    QTimer::singleShot(10000, &dialog, [&dialog] {
        if (!dialog.isVisible()) return;
        ADD_FAILURE() << "the dialog was left open";
        dialog.reject();
    });
}

void activate(QDialog& dialog) {
    dialog.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

}  // namespace norva::test
