#pragma once

#include <functional>

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace norva::apps::test {

struct Outcome {
    int status = -1;  // -1: killed, crashed or timed out
    QString out, err;
};

// Runs one of the built programs without a display. `child` runs in the
// child before the program starts (resource limits, for instance).
Outcome runProgram(const QString& name, const QStringList& args, const std::function<void()>& child = {},
                   int timeoutMs = 120000);

// The same with variables added to the environment ("NAME=VALUE").
Outcome runProgramWith(const QString& name, const QStringList& args, const QStringList& environment);

QString programPath(const QString& name);

// A small demo plant made once for the whole test program.
struct Plant {
    QTemporaryDir folder;
    QString connection;  // the connection file
    QString linha;       // a production line with openings
    QString dia;         // a day with openings
};
const Plant& plant();

}  // namespace norva::apps::test
