// A kept report drawn on a machine without the fonts it was made with: an
// archive that carries its fonts converts to the very PDF of the day, word
// for word and position for position, and says nothing; one of the version
// that carried only family names still converts, with a warning.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "ArchiveBytes.h"
#include "Programs.h"
#include "report/Archive.h"

namespace norva::apps::test {
namespace {

// Runs r10ph and norva-viewer as separate processes and judges them by exit status, error text and
// the word boxes pdftotext reports. The fixture first makes an archive and a direct PDF of the
// same day with the machine's normal fonts, then writes two fontconfig files that hide fonts. A
// test hands one of those files to a child process through FONTCONFIG_FILE, so the fonts vanish
// for that process alone. The altered and oversized archives are derived from the good one, so
// each has one known difference. pdftotext and fc-match must be on the PATH.
QStringList day(const QString& option, const QString& target) {
    return {"--connect", plant().connection, "--linha", plant().linha, "--data", plant().dia, option, target};
}

// Every word of the PDF with its box, as pdftotext places it.
QStringList wordBoxes(const QString& pdf) {
    // With -bbox each word and page gets a line of its own with its coordinates or size, so
    // comparing the kept lines compares text, position and page size at once. If pdftotext cannot
    // run, the list comes back empty, which the caller has to rule out.
    QProcess p;
    p.start("pdftotext", {"-bbox", pdf, "-"});
    p.waitForFinished(60000);
    QStringList words;
    for (const QString& line : QString::fromUtf8(p.readAllStandardOutput()).split('\n'))
        if (line.contains("<word") || line.contains("<page")) words << line.trimmed();
    return words;
}

// fc-match answers with the nearest font it has even when the family is not installed, so the
// caller must check that the path is the one it wanted.
QString fileOfFont(const QString& family) {
    QProcess p;
    p.start("fc-match", {"-f", "%{file}", family});
    p.waitForFinished(10000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A fontconfig setup that sees only `fontFolder` ("" for no fonts at all).
QString fontconfigFile(const QTemporaryDir& folder, const QString& name, const QString& fontFolder) {
    const QString path = folder.filePath(name + ".conf");
    // The setup includes no other configuration, so without a <dir> element there is no folder to
    // search and no font is found.
    const QString dir = fontFolder.isEmpty() ? QString() : "<dir>" + fontFolder + "</dir>";
    // The cache folder is private to each setup, which keeps the runs apart from each other and
    // from the user's own font cache.
    EXPECT_TRUE(norva::test::writeBytes(
        path, ("<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">"
               "<fontconfig>" +
               dir + "<cachedir>" + folder.filePath(name + "-cache") + "</cachedir></fontconfig>")
                  .toUtf8()));
    return path;
}

// A failed ASSERT in SetUp keeps the test body from running, so the tests can rely on both reports
// and both font setups being there.
class ViewerFonts : public ::testing::Test {
protected:
    void SetUp() override {
        archive = folder.filePath("dia.raf");
        direct = folder.filePath("direto.pdf");
        ASSERT_EQ(runProgram("r10ph", day("--archive", archive)).status, 0);
        ASSERT_EQ(runProgram("r10ph", day("--pdf", direct)).status, 0);
        // Only the folder that holds DejaVu Sans is made visible. This hides the day's own face
        // only if that face lives in another folder, which the first test verifies by running
        // r10ph under the same setup.
        const QString dejaVu = fileOfFont("DejaVu Sans");
        ASSERT_TRUE(dejaVu.contains("DejaVu")) << "fc-match DejaVu Sans: " << dejaVu.toStdString();
        withoutLiberation = fontconfigFile(folder, "dejavu", QFileInfo(dejaVu).absolutePath());
        withoutFonts = fontconfigFile(folder, "nenhuma", {});
    }
    // The variable is set for the viewer's process only; the pdftotext and r10ph runs started
    // elsewhere keep the machine's fonts.
    Outcome viewUnder(const QString& fontconfig, const QString& pdf, const QString& file) {
        return runProgramWith("norva-viewer", {"--pdf", pdf, file}, {"FONTCONFIG_FILE=" + fontconfig});
    }
    QTemporaryDir folder;
    QString archive, direct, withoutLiberation, withoutFonts;
};

TEST_F(ViewerFonts, AnArchiveDrawsInItsOwnFontsWhereTheyAreNotInstalled) {
    const QStringList expected = wordBoxes(direct);
    // Two failed extractions would give two equal empty lists, so the reference must be shown to
    // hold real content before anything is compared with it.
    ASSERT_GT(expected.size(), 200);
    for (const QString& fontconfig : {withoutLiberation, withoutFonts}) {
        // The setup itself must hide the face the day was made in.
        const Outcome check =
            runProgramWith("r10ph", day("--pdf", folder.filePath("novo.pdf")), {"FONTCONFIG_FILE=" + fontconfig});
        // Status 1 means r10ph could not draw the day with these fonts. Had it succeeded, an equal
        // PDF below would prove nothing about the fonts carried in the archive.
        EXPECT_EQ(check.status, 1) << fontconfig.toStdString() << ": " << check.err.toStdString();

        const QString pdf = folder.filePath("arquivo.pdf");
        const Outcome o = viewUnder(fontconfig, pdf, archive);
        ASSERT_EQ(o.status, 0) << o.err.toStdString();
        // The viewer marks its warnings with "aviso", so this checks that it did not report a
        // substituted font.
        EXPECT_FALSE(o.err.contains("aviso")) << o.err.toStdString();
        EXPECT_EQ(wordBoxes(pdf), expected) << fontconfig.toStdString();
    }
}

TEST_F(ViewerFonts, AnArchiveOfVersionTwoWarnsWhereItsFontIsMissing) {
    const QString old = folder.filePath("versao2.raf");
    // Only the document is passed on, not the faces, so the viewer has to look for the font on the
    // machine.
    ASSERT_TRUE(norva::test::writeVersion2Archive(report::readArchiveContents(archive).document, old));
    // With the machine's own fonts the same old archive must open silently, which ties the
    // warnings below to the hidden fonts and not to the archive's version.
    const Outcome here = runProgram("norva-viewer", {"--pdf", folder.filePath("aqui.pdf"), old});
    EXPECT_EQ(here.status, 0) << here.err.toStdString();
    EXPECT_FALSE(here.err.contains("aviso")) << here.err.toStdString();

    const struct {
        QString fontconfig;
        QString says;
    } cases[] = {
        {withoutLiberation, "a fonte \"Arial\" não está neste computador: os textos são desenhados em \"DejaVu"},
        {withoutFonts, "não há fontes instaladas: os textos em \"Arial\" não podem ser desenhados"},
    };
    for (const auto& c : cases) {
        const QString pdf = folder.filePath("la.pdf");
        // Both cases write to the same path, so without this the PDF of the first case would
        // satisfy the existence check of the second.
        QFile::remove(pdf);
        const Outcome there = viewUnder(c.fontconfig, pdf, old);
        // A missing font is a warning and not a failure: even with no fonts at all the viewer
        // exits with 0 and leaves a PDF.
        EXPECT_EQ(there.status, 0) << there.err.toStdString();
        EXPECT_TRUE(there.err.contains("norva-viewer: aviso: " + old + ": " + c.says)) << there.err.toStdString();
        EXPECT_TRUE(QFileInfo::exists(pdf));
    }
}

TEST_F(ViewerFonts, AnArchiveWhoseFontWasAlteredOrIsTooLargeIsNotDrawn) {
    const report::ArchiveContents contents = report::readArchiveContents(archive);
    // front() on an empty container is undefined, so the archive must be known to carry a face
    // first.
    ASSERT_FALSE(contents.faces.empty());
    const report::ArchivedFace& face = contents.faces.front();
    QByteArray changed = face.data;
    // Flips a single bit in the middle of the font, for example 0x41 to 0x61. The length stays the
    // same, so only a check of the content can notice it.
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x20);
    const QString altered = folder.filePath("alterado.raf");
    // The altered font replaces the original inside the archive's body, which is then wrapped
    // again as version 3. The message expected below blames the font, not the archive as a whole.
    ASSERT_TRUE(norva::test::writeBytes(
        altered,
        norva::test::archiveWithBody(
            3, norva::test::withFontFile(norva::test::bodyOf(norva::test::readBytes(archive)), face.data, changed))));
    report::ArchivedFace huge = face;
    // Adding the whole limit in zero bytes to a font that is not empty exceeds the limit by
    // exactly the font's own size, whatever the limit is.
    huge.data = face.data + QByteArray(report::kMaxArchivedFontBytes, '\0');
    // The hash is taken again over the enlarged data, so the font agrees with its hash and its
    // size is the only reason left to refuse it.
    huge.sha256 = QCryptographicHash::hash(huge.data, QCryptographicHash::Sha256);
    const QString tooLarge = folder.filePath("grande.raf");
    report::writeArchive(contents.document, {huge}, tooLarge);

    const struct {
        QString file;
        QString says;
    } cases[] = {
        {altered, "a fonte \"" + face.fileName + "\" embutida no relatório arquivado \"" + altered +
                      "\" está danificada (não é o arquivo de fonte gravado) e o relatório não pode ser aberto"},
        {tooLarge, "a fonte \"" + face.fileName + "\" embutida no relatório arquivado \"" + tooLarge +
                       "\" passa do limite (32 MB uma fonte, 256 MB as de um relatório juntas)"},
    };
    for (const auto& c : cases) {
        const QString pdf = folder.filePath("recusado.pdf");
        const Outcome o = viewUnder(withoutLiberation, pdf, c.file);
        EXPECT_EQ(o.status, 1) << c.file.toStdString();
        EXPECT_TRUE(o.err.contains(c.says)) << o.err.toStdString();
        // No run in this test may create this file, so one shared name is enough: a PDF left by
        // either case fails the check.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

}  // namespace
}  // namespace norva::apps::test
