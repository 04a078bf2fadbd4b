#pragma once

#include <vector>

#include <QString>

#include "forms/MessageBox.h"

namespace norva::test {

// Records every message the code under test would show, instead of a dialog;
// the previous recorder (or the real dialogs) come back at the end of the scope.
class MessageRecorder {
public:
    struct Shown {
        QString text;
        forms::MessageIcon icon;
    };

    MessageRecorder() {
        previous_ = forms::setMessageHook([this](const QString& text, forms::MessageIcon icon) {
            shown.push_back({text, icon});
        });
    }
    ~MessageRecorder() { forms::setMessageHook(std::move(previous_)); }
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    std::vector<Shown> shown;

private:
    forms::MessageHook previous_;
};

}  // namespace norva::test
