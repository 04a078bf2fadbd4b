// norva-viewer opens a kept report again: on screen, as a PDF equal to the
// one r10ph writes for that day, and never a damaged file as a report.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "Programs.h"

namespace norva::apps::test {
namespace {

QStringList day(const QString& option, const QString& target) {
    return {"--connect", plant().connection, "--linha", plant().linha, "--data", plant().dia, option, target};
}

// The PDF's text without times of day: the issue time differs between two
// runs, nothing else may.
QString textWithoutTimes(const QString& pdf) {
    QProcess p;
    p.start("pdftotext", {pdf, "-"});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput())
        .remove(QRegularExpression(QStringLiteral("\\b\\d\\d:\\d\\d(:\\d\\d)?\\b")));
}

class Viewer : public ::testing::Test {
protected:
    void SetUp() override {
        archive = folder.filePath("dia.raf");
        const Outcome o = runProgram("r10ph", day("--archive", archive));
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
    }
    QTemporaryDir folder;
    QString archive;
};

TEST_F(Viewer, AnArchivedDayConvertsToTheSamePdfAsTheDayItself) {
    const QString fromArchive = folder.filePath("arquivo.pdf"), direct = folder.filePath("direto.pdf");
    const Outcome viewer = runProgram("norva-viewer", {"--pdf", fromArchive, archive});
    ASSERT_EQ(viewer.status, 0) << viewer.err.toStdString();
    ASSERT_EQ(runProgram("r10ph", day("--pdf", direct)).status, 0);
    const QString expected = textWithoutTimes(direct);
    EXPECT_GT(expected.size(), 1000);
    EXPECT_EQ(textWithoutTimes(fromArchive), expected);
}

TEST_F(Viewer, OpensTheArchiveInThePreviewWindow) {
    const Outcome o = runProgram("norva-viewer", {archive, "--quit-after", "300"});
    EXPECT_EQ(o.status, 0) << o.err.toStdString();
}

TEST_F(Viewer, AFileThatIsNotAWholeArchiveIsRefusedByName) {
    QFile whole(archive);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    const QByteArray bytes = whole.readAll();
    const struct {
        const char* name;
        QByteArray content;
        const char* says;
    } cases[] = {
        {"vazio.raf", {}, "não é um relatório arquivado"},
        {"relatorio.pdf", "%PDF-1.4\n%\xe2\xe3\n", "não é um relatório arquivado"},
        {"cortado.raf", bytes.left(bytes.size() * 2 / 3), "está danificado ou incompleto"},
    };
    for (const auto& c : cases) {
        const QString path = folder.filePath(c.name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.content);
        file.close();
        for (const QStringList& args :
             {QStringList{path, "--quit-after", "100"}, QStringList{"--pdf", folder.filePath("x.pdf"), path}}) {
            const Outcome o = runProgram("norva-viewer", args);
            EXPECT_EQ(o.status, 1) << c.name;
            EXPECT_TRUE(o.err.contains("\"" + path + "\"") && o.err.contains(QString::fromUtf8(c.says)))
                << o.err.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(folder.filePath("x.pdf")));

    const Outcome twoFiles = runProgram("norva-viewer", {archive, archive});
    EXPECT_EQ(twoFiles.status, 2);
    EXPECT_TRUE(twoFiles.err.contains("um arquivo de relatório por vez")) << twoFiles.err.toStdString();
    const Outcome badDelay = runProgram("norva-viewer", {archive, "--quit-after", "-1"});
    EXPECT_EQ(badDelay.status, 2);
    EXPECT_TRUE(badDelay.err.contains("--quit-after precisa")) << badDelay.err.toStdString();
    const Outcome noPrinter = runProgram("norva-viewer", {"--print", "NAO_EXISTE", archive});
    EXPECT_EQ(noPrinter.status, 1);
    EXPECT_TRUE(noPrinter.err.contains("impressora não encontrada: \"NAO_EXISTE\"")) << noPrinter.err.toStdString();
}

}  // namespace
}  // namespace norva::apps::test
