#pragma once

#include <exception>
#include <functional>

#include <QString>

class QWidget;

namespace norva::forms {

enum class MessageIcon { Warning, Information, Error };

// The one way the module talks to the user: a message box with one OK button,
// captioned like every other window of the application.
void showMessage(const QString& text, MessageIcon icon);

// A message box's caption: the title of the module's window it opens over
// (the report form, the preview, a search), else the application's name.
QString messageTitle(const QWidget* over);

// Replaces the dialog with a callback (tests record what would have been
// shown). Passing an empty function restores the dialog. Returns the hook that
// was installed before, so callers can put it back.
using MessageHook = std::function<void(const QString& text, MessageIcon icon)>;
MessageHook setMessageHook(MessageHook hook);

// Raised by a command that must stop without telling the user anything (the
// user already knows, or nothing went wrong). The module's event handling
// swallows it.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// Runs an event handler the way the module's windows do: a SilentAbort ends it
// quietly, any other error is shown to the user as an error message. Qt's
// event loop must never see an exception, so every handler that can raise goes
// through here. Returns true when the handler ran to its end.
bool runHandler(const std::function<void()>& handler);

}  // namespace norva::forms
