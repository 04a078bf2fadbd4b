#pragma once

#include <vector>

#include <QString>

#include "forms/MessageBox.h"

namespace norva::forms::test {

// Records every message the code under test would show, instead of a dialog.
class MessageRecorder {
public:
    struct Shown {
        QString text;
        MessageIcon icon;
    };

    MessageRecorder()
    {
        previous_ = setMessageHook([this](const QString& text, MessageIcon icon) { shown.push_back({text, icon}); });
    }
    ~MessageRecorder() { setMessageHook(std::move(previous_)); }

    std::vector<Shown> shown;

private:
    MessageHook previous_;
};

}  // namespace norva::forms::test
