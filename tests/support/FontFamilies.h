#pragma once

#include <set>
#include <string>

#include <QFontInfo>
#include <QWidget>

namespace norva::test {

// The font families a window's visible controls draw their texts in, as the
// font system resolves them; one entry when the window shows a single
// family. Bare frames and containers draw no text and are not counted.
inline std::set<std::string> fontFamilies(QWidget* window) {
    std::set<std::string> families{QFontInfo(window->font()).family().toStdString()};
    for (QWidget* w : window->findChildren<QWidget*>()) {
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        if (!w->isVisibleTo(window) || kind == QLatin1String("QFrame") || kind == QLatin1String("QWidget")) continue;
        families.insert(QFontInfo(w->font()).family().toStdString());
    }
    return families;
}

}  // namespace norva::test
