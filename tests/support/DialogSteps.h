#pragma once

#include <functional>

class QDialog;

namespace norva::test {

// Runs steps once the dialog's modal loop is up; a dialog the steps leave
// open by mistake is cancelled after a while so that the run goes on.
void whenShown(QDialog& dialog, std::function<void()> steps);

// Makes the dialog the active window, so that its shortcuts answer keys.
void activate(QDialog& dialog);

}  // namespace norva::test
