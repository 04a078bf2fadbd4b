#include "forms/ModuleFont.h"

#include <QFont>
#include <QWidget>

namespace norva::forms {

namespace {

// A style sheet on a control cuts it and what it holds off from the font of
// the window: they fall back to the application's. Each control takes again
// from its parent what it does not set itself.
void inheritFrom(const QWidget* parent) {
    for (QObject* child : parent->children()) {
        if (!child->isWidgetType()) continue;
        auto* widget = static_cast<QWidget*>(child);
        if (widget->isWindow()) continue;
        // The style sheet sets its font when the control is polished: take
        // it back afterwards.
        widget->ensurePolished();
        widget->setFont(widget->font().resolve(parent->font()));
        inheritFrom(widget);
    }
}

}  // namespace

void registerModuleFont() {
    static const bool done = [] {
        QFont::insertSubstitutions(
            QStringLiteral("MS Sans Serif"),
            {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans"), QStringLiteral("Sans Serif")});
        return true;
    }();
    (void)done;
}

void useModuleFont(QWidget* window) {
    registerModuleFont();
    window->setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    inheritFrom(window);
}

}  // namespace norva::forms
