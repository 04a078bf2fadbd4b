#include "Programs.h"

#include <gtest/gtest.h>

#include <QProcess>
#include <QRegularExpression>

namespace norva::apps::test {

QString programPath(const QString& name) { return QStringLiteral(NORVA_BIN_DIR) + QLatin1Char('/') + name; }

namespace {

Outcome run(const QString& name, const QStringList& args, const std::function<void()>& child, int timeoutMs,
            const QStringList& environment) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    for (const QString& variable : environment)
        env.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));
    process.setProcessEnvironment(env);
    if (child) process.setChildProcessModifier(child);
    process.start(programPath(name), args);
    Outcome o;
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        o.err = QStringLiteral("<no end within %1 ms>").arg(timeoutMs);
        return o;
    }
    o.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    o.out = QString::fromUtf8(process.readAllStandardOutput());
    o.err = QString::fromUtf8(process.readAllStandardError());
    return o;
}

}  // namespace

Outcome runProgram(const QString& name, const QStringList& args, const std::function<void()>& child, int timeoutMs) {
    return run(name, args, child, timeoutMs, {});
}

Outcome runProgramWith(const QString& name, const QStringList& args, const QStringList& environment) {
    return run(name, args, {}, 120000, environment);
}

const Plant& plant() {
    static Plant* made = [] {
        auto* p = new Plant;
        const QString db = p->folder.filePath(QStringLiteral("plant.db"));
        p->dia = QStringLiteral("10/12/2026");
        const Outcome o = runProgram(QStringLiteral("norva-demo-db"),
                                     {"--out", db, "--first-date", p->dia, "--days", "1", "--heads-per-day", "60"});
        EXPECT_EQ(o.status, 0) << o.err.toStdString();
        p->connection = p->folder.filePath(QStringLiteral("plant.connection"));
        // "Production lines with data (id, description):" then "  10  ABATE ..."
        const auto line = QRegularExpression(QStringLiteral("\\n\\s+([0-9]+)\\s")).match(o.out);
        EXPECT_TRUE(line.hasMatch()) << o.out.toStdString();
        p->linha = line.captured(1);
        return p;
    }();
    return *made;
}

}  // namespace norva::apps::test
