#include "forms/MessageBox.h"

#include <QApplication>
#include <QMessageBox>

#include "forms/QtTranslation.h"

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
    QWidget* over = QApplication::activeWindow();
    QMessageBox box(toQtIcon(icon), messageTitle(over), text, QMessageBox::Ok, over);
    box.exec();
}

QString messageTitle(const QWidget* over) {
    // The module's window the message is about, not the host program.
    for (const QWidget* w = over; w; w = w->parentWidget())
        if (w->isWindow() && belongsToModuleWindow(w) && !w->windowTitle().isEmpty()) return w->windowTitle();
    return QGuiApplication::applicationDisplayName();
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
