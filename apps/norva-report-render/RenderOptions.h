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
    bool version = false;
    bool verbose = false;   // "N page(s)" even off a terminal
    bool checkFit = false;  // a text that does not fit its box fails the run
};

// Throws std::invalid_argument with a message for the user.
RenderOptions parseRenderOptions(const QStringList& args);
QString renderUsage();
