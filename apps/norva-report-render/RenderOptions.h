#pragma once

#include <utility>
#include <vector>

#include <QDateTime>
#include <QString>
#include <QStringList>

// What the command line asked for.
struct RenderOptions {
    QString design;
    std::vector<std::pair<QString, QString>> data;  // pipeline name, file
    QString pdf, pngBase, archive;
    int dpi = 150;
    QDateTime printTime;
    bool help = false;
};

// Throws std::invalid_argument with a message for the user.
RenderOptions parseRenderOptions(const QStringList& args);
QString renderUsage();
