// The render tool end to end: a design file and data files in, a PDF and an
// archive out; bad input gives the place of the fault and a failing exit.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include "report/Output.h"

namespace norva::report {
namespace {

struct Result {
    int exitCode = -1;
    QString out, err;
};

Result renderTool(const QStringList& args) {
    QProcess p;
    // ctest's environment may lack NORVA_TEST_DATA; the build knows the folder too.
    const QString tests = qEnvironmentVariableIsEmpty("NORVA_TEST_DATA") ? QStringLiteral(NORVA_REPORT_TESTS)
                                                                         : qEnvironmentVariable("NORVA_TEST_DATA");
    p.setWorkingDirectory(tests + "/data");
    p.start(QStringLiteral(NORVA_RENDER_TOOL), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return {-1, {}, QStringLiteral("the tool did not run: %1").arg(p.errorString())};
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()), QString::fromUtf8(p.readAllStandardError())};
}

QString pdfText(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

TEST(RenderTool, WritesPdfAndArchiveFromCsvAndJsonData) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("r.pdf"), archive = dir.filePath("r.raf");
    const Result r =
        renderTool({"chambers.json", "--data", "openings=openings.csv", "--data", "items=items.json", "--data",
                    "lots=lots.csv", "--pdf", pdf, "--archive", archive, "--print-date", "2024-03-06T08:00:00",
                    "--verbose"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Two chambers, each on its own page, then the closing summary.
    EXPECT_TRUE(r.out.contains("3 page(s)")) << r.out.toStdString();
    const QString text = pdfText(pdf);
    for (const char* expected : {"CAMARA 01", "Página 1 de 3", "CAMARA 02 \"MATURAÇÃO\"", "Página 2 de 3",
                                 "Total Geral", "Página 3 de 3", "06/03/2024", "5,62"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    }
    EXPECT_LT(text.indexOf("CAMARA 01"), text.indexOf("CAMARA 02"));
    const Document back = readArchive(archive);
    EXPECT_EQ(back.pages.size(), 3u);
    EXPECT_EQ(back.title, QString::fromUtf8("Registro de pH em Meias Carcaças"));
}

TEST(RenderTool, BadInputNamesThePlaceAndFails) {
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.json");
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"pipeline": "openings", "bands": [{"type": "detail", "height": 5, "elements": [
        {"type": "dataText", "name": "ghost", "field": "NO_SUCH_FIELD", "width": 10, "height": 4}]}]})");
    f.close();
    struct Case {
        QStringList args;
        int exitCode;
        const char* mentions;
    };
    const QString pdf = dir.filePath("x.pdf");
    const Case cases[] = {
        {{bad, "--data", "openings=openings.csv", "--pdf", pdf}, 1, "NO_SUCH_FIELD"},
        {{"chambers.json", "--data", "openings=nowhere.csv", "--pdf", pdf}, 1, "nowhere.csv"},
        {{"chambers.json", "--pdf", pdf}, 1, "pipeline \"openings\" does not exist"},
        {{"chambers.json", "--data", "openings"}, 2, "NAME=FILE"},
        {{"chambers.json", "--data", "openings=openings.csv"}, 2, "--pdf"},
    };
    for (const Case& c : cases) {
        const Result r = renderTool(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(c.mentions)) << r.err.toStdString();
    }
}

TEST(RenderTool, CutTextIsNamedAndFailsTheRunOnlyWithCheckFit) {
    QTemporaryDir dir;
    const QString design = dir.filePath("narrow.json");
    QFile f(design);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"name": "narrow", "bands": [{"type": "title", "name": "t", "height": 10, "elements": [
        {"type": "label", "name": "sisbov", "text": "076144841928071", "left": 0, "top": 0, "width": 5, "height": 4},
        {"type": "label", "name": "fits", "text": "ok", "left": 10, "top": 0, "width": 20, "height": 4}]}]})");
    f.close();
    for (const bool check : {false, true}) {
        SCOPED_TRACE(check);
        const QString pdf = dir.filePath(check ? "checked.pdf" : "plain.pdf");
        QStringList args{design, "--pdf", pdf};
        if (check) args << "--check-fit";
        const Result r = renderTool(args);
        EXPECT_EQ(r.exitCode, check ? 3 : 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("text cut on page 1, sisbov: wider than its box")) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("\"076144841928071\"")) << r.err.toStdString();
        EXPECT_FALSE(r.err.contains("fits:")) << r.err.toStdString();
        EXPECT_TRUE(pdfText(pdf).contains("076144841928071")) << "the output is written whole all the same";
    }
}

TEST(RenderTool, HelpDocumentsTheDesignFormat) {
    const Result r = renderTool({"--help"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    for (const char* word : {"DESIGN FILE FORMAT", "subreport", "columnOrder", "blankWhenZero", "shiftBelow",
                             "minFontSize", "--check-fit"})
        EXPECT_TRUE(r.out.contains(word)) << word;
}

}  // namespace
}  // namespace norva::report
