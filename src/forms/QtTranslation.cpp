#include "forms/QtTranslation.h"

#include <memory>
#include <set>

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <QWidget>

namespace norva::forms {

namespace {

const char* const kModuleWindow = "norvaModuleWindow";

std::unique_ptr<QTranslator> loadQtTranslation() {
    auto translator = std::make_unique<QTranslator>();
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return nullptr;
    return translator;
}

// Installs the translator while a module window is active. Installing or
// removing it makes Qt post a language-change event to every top-level
// window; the host's windows present at that moment do not get theirs.
class ModuleWindowTranslation : public QObject {
public:
    explicit ModuleWindowTranslation(std::unique_ptr<QTranslator> translator) : translator_(std::move(translator)) {
        qApp->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this] { follow(); });
        follow();
    }
    ~ModuleWindowTranslation() override {
        if (installed_) QCoreApplication::removeTranslator(translator_.get());
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::LanguageChange || !watched->isWidgetType()) return false;
        auto* widget = static_cast<QWidget*>(watched);
        return spared_.erase(widget) > 0;
    }

private:
    void follow() {
        QWidget* active = QApplication::activeWindow();
        const bool wanted = active && belongsToModuleWindow(active);
        if (wanted == installed_) return;
        // Qt posts the notice to every top-level window but the desktop.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->windowType() != Qt::Desktop && !belongsToModuleWindow(window)) spared_.insert(window);
        installed_ = wanted;
        if (wanted)
            QCoreApplication::installTranslator(translator_.get());
        else
            QCoreApplication::removeTranslator(translator_.get());
    }

    std::unique_ptr<QTranslator> translator_;
    bool installed_ = false;
    std::set<QObject*> spared_;
};

struct Installed {
    std::unique_ptr<QTranslator> forApplication;
    std::unique_ptr<ModuleWindowTranslation> forModuleWindows;
};

Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace

bool translateQtForApplication() {
    Installed& state = installed();
    if (state.forApplication) return true;
    state.forApplication = loadQtTranslation();
    if (!state.forApplication) return false;
    QCoreApplication::installTranslator(state.forApplication.get());
    return true;
}

bool translateQtForModuleWindows() {
    Installed& state = installed();
    if (state.forModuleWindows) return true;
    std::unique_ptr<QTranslator> translator = loadQtTranslation();
    if (!translator || !qApp) return false;
    state.forModuleWindows = std::make_unique<ModuleWindowTranslation>(std::move(translator));
    return true;
}

void stopTranslatingQt() {
    Installed& state = installed();
    state.forModuleWindows.reset();
    if (state.forApplication && QCoreApplication::instance())
        QCoreApplication::removeTranslator(state.forApplication.get());
    state.forApplication.reset();
}

void markModuleWindow(QWidget* window) { window->setProperty(kModuleWindow, true); }

bool belongsToModuleWindow(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (w->property(kModuleWindow).toBool()) return true;
    return false;
}

}  // namespace norva::forms
