#include "forms/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

namespace norva::forms {

namespace {

MessageHook& currentHook() {
    static MessageHook hook;
    return hook;
}

QMessageBox::Icon toQtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::Warning: return QMessageBox::Warning;
        case MessageIcon::Information: return QMessageBox::Information;
        case MessageIcon::Error: return QMessageBox::Critical;
    }
    return QMessageBox::NoIcon;
}

}  // namespace

MessageHook setMessageHook(MessageHook hook) {
    MessageHook previous = std::move(currentHook());
    currentHook() = std::move(hook);
    return previous;
}

void showMessage(const QString& text, MessageIcon icon) {
    if (const MessageHook& hook = currentHook()) {
        hook(text, icon);
        return;
    }
    QMessageBox box(toQtIcon(icon), QGuiApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

bool runHandler(const std::function<void()>& handler) {
    try {
        handler();
        return true;
    } catch (const SilentAbort&) {
        return false;
    } catch (const std::exception& error) {
        showMessage(QString::fromUtf8(error.what()), MessageIcon::Error);
    } catch (...) {
        showMessage(QStringLiteral("Erro inesperado."), MessageIcon::Error);
    }
    return false;
}

}  // namespace norva::forms
