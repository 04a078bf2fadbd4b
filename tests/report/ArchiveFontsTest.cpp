// An archive carries the font files its pages were drawn in, so that it is
// drawn the same on a machine that lacks them or has others of the same
// name; an older archive, which carries none, opens with a note when this
// machine's font is not the one it names.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFontDatabase>
#include <QRawFont>
#include <QTemporaryDir>

#include "ArchiveBytes.h"
#include "report/Archive.h"
#include "report/ArchiveFonts.h"
#include "report/FontFileRename.h"
#include "report/PageViewer.h"
#include "report/ReportError.h"
#include "report/TextMeasurer.h"

namespace norva::report {
namespace {

using test::archiveWithBody;
using test::bodyOf;
using test::readBytes;
using test::writeBytes;

const QString kSample = QStringLiteral("Registro de pH em Meias Carcaças 5,83");

Document oneText(const QString& family, bool bold = false) {
    Document doc;
    doc.title = QStringLiteral("R10");
    doc.pages.push_back(Page{29700, 21000, {}, {}, {}});
    doc.pages.back().ops.push_back(TextOp{QRect(600, 600, 9000, 500), kSample,
                                          FontSpec{family, 800, bold, false, false}, 0xff000000, HAlign::Left, false,
                                          "ppLabel1"});
    return doc;
}

const TextOp& firstText(const Document& doc) { return std::get<TextOp>(doc.pages.front().ops.front()); }

Mm100 widthIn(const FontSpec& font) { return QtTextMeasurer::shared().measure(font, kSample, -1)->width; }

// DejaVu Sans's glyphs in a file calling itself Liberation Sans, as an
// archive's Arial: the family this machine's Arial resolves to, another
// file, other widths.
ArchivedFace dejaVuAsArial() {
    std::vector<ArchivedFace> faces = facesOf(oneText(QStringLiteral("DejaVu Sans")));
    EXPECT_EQ(faces.size(), 1u);
    ArchivedFace face = faces.front();
    face.family = QStringLiteral("Arial");
    face.resolvedFamily = QStringLiteral("Liberation Sans");
    face.data = withFamilyName(face.data, face.resolvedFamily, face.style);
    face.sha256 = QCryptographicHash::hash(face.data, QCryptographicHash::Sha256);
    EXPECT_EQ(QRawFont(face.data, 12).familyName(), face.resolvedFamily);
    return face;
}

TEST(ArchiveFonts, TheFaceFoundIsItsFileWithItsHash) {
    const std::vector<ArchivedFace> faces = facesOf(oneText(QStringLiteral("Arial"), true));
    ASSERT_EQ(faces.size(), 1u);
    const ArchivedFace& face = faces.front();
    EXPECT_EQ(face.resolvedFamily, QStringLiteral("Liberation Sans"));
    EXPECT_EQ(face.style, QStringLiteral("Bold"));
    EXPECT_EQ(face.fileName, QStringLiteral("LiberationSans-Bold.ttf"));
    EXPECT_EQ(face.sha256, QCryptographicHash::hash(face.data, QCryptographicHash::Sha256));
    EXPECT_EQ(QRawFont(face.data, 12).styleName(), QStringLiteral("Bold"));
    EXPECT_GT(face.metrics.sampleWidth, 0);
}

// The case a same-named family would hide: this machine has "Arial" (as
// Liberation Sans), the archive's Arial is another file, and the texts must
// measure as that file, not as the installed face. The file goes when the
// last copy of the document does.
TEST(ArchiveFonts, TextsAreDrawnInTheArchivesOwnFileThoughTheFamilyIsInstalled) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dia.raf");
    writeArchive(oneText(QStringLiteral("Arial")), {dejaVuAsArial()}, path);

    const Mm100 dejaVu = widthIn(FontSpec{QStringLiteral("DejaVu Sans"), 800});
    const Mm100 liberation = widthIn(FontSpec{QStringLiteral("Arial"), 800});
    ASSERT_NE(dejaVu, liberation);
    QString installedAs;
    {
        OpenedArchive opened = openArchive(path);
        EXPECT_TRUE(opened.notes.isEmpty()) << opened.notes.join('\n').toStdString();
        EXPECT_EQ(opened.version, 3);
        installedAs = firstText(opened.document).font.family;
        EXPECT_NE(installedAs, QStringLiteral("Arial"));
        EXPECT_EQ(widthIn(firstText(opened.document).font), dejaVu);
        EXPECT_TRUE(QFontDatabase::families().contains(installedAs));
    }
    EXPECT_FALSE(QFontDatabase::families().contains(installedAs)) << "the archive's font stays installed";
}

TEST(ArchiveFonts, TheViewerDropsOneArchivesFontsWhenItOpensAnother) {
    QTemporaryDir dir;
    writeArchive(oneText(QStringLiteral("Arial")), {dejaVuAsArial()}, dir.filePath("a.raf"));
    writeArchive(oneText(QStringLiteral("Arial")), {}, dir.filePath("b.raf"));
    PageViewer viewer;
    viewer.openArchive(dir.filePath("a.raf"));
    const QString installedAs = firstText(viewer.document()).font.family;
    EXPECT_TRUE(QFontDatabase::families().contains(installedAs));
    viewer.openArchive(dir.filePath("b.raf"));
    EXPECT_EQ(firstText(viewer.document()).font.family, QStringLiteral("Arial"));
    EXPECT_FALSE(QFontDatabase::families().contains(installedAs));
}

// Version 2 names families only; a face recorded without its file is held
// to its family and measures. The note says which font and what was found.
TEST(ArchiveFonts, AFaceNotCarriedIsCheckedAgainstWhatTheArchiveRecords) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dia.raf");
    ArchivedFace unkept = facesOf(oneText(QStringLiteral("Arial"))).front();
    unkept.data.clear();
    unkept.sha256.clear();
    ArchivedFace otherMeasures = unkept;
    otherMeasures.metrics.sampleWidth += 40;
    ArchivedFace otherFamily = unkept;
    otherFamily.resolvedFamily = QStringLiteral("Arimo");

    const struct {
        const char* what;
        std::function<void()> write;
        const char* note;  // "" for none
    } cases[] = {
        {"version 2, a family found", [&] { test::writeVersion2Archive(oneText("Arial"), path); }, ""},
        {"version 2, a family not found",
         [&] { test::writeVersion2Archive(oneText("Fonte Que Nao Existe", true), path); },
         "a fonte \"Fonte Que Nao Existe\" (negrito) não está neste computador: os textos são desenhados em"},
        {"version 3, the recorded face", [&] { writeArchive(oneText("Arial"), {unkept}, path); }, ""},
        {"version 3, other measures", [&] { writeArchive(oneText("Arial"), {otherMeasures}, path); },
         "a fonte \"Arial\" foi gravada como \"Liberation Sans\" e neste computador é \"Liberation Sans\", com outras "
         "medidas"},
        {"version 3, another family", [&] { writeArchive(oneText("Arial"), {otherFamily}, path); },
         "a fonte \"Arial\" foi gravada como \"Arimo\" e neste computador é \"Liberation Sans\""},
    };
    for (const auto& c : cases) {
        c.write();
        const OpenedArchive opened = openArchive(path);
        const QString note = QString::fromUtf8(c.note);
        if (note.isEmpty()) {
            EXPECT_TRUE(opened.notes.isEmpty()) << c.what << ": " << opened.notes.join('\n').toStdString();
            continue;
        }
        ASSERT_EQ(opened.notes.size(), 1) << c.what;
        EXPECT_TRUE(opened.notes.front().startsWith(note)) << c.what << ": " << opened.notes.front().toStdString();
        PageViewer viewer;
        viewer.openArchive(path);
        EXPECT_TRUE(viewer.statusText().contains(note)) << c.what << ": " << viewer.statusText().toStdString();
    }
}

std::optional<ArchiveError> errorReading(const QString& path) {
    try {
        readArchiveContents(path);
    } catch (const ArchiveError& e) {
        return e;
    }
    return std::nullopt;
}

// Under a checksum made to fit, so that only the font's own checks stand
// between a damaged font and a page drawn in it.
TEST(ArchiveFonts, ADamagedOrOversizedFontIsRefusedNamingIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath("dia.raf");
    const ArchivedFace good = facesOf(oneText(QStringLiteral("Arial"))).front();
    writeArchive(oneText(QStringLiteral("Arial")), {good}, path);
    const QByteArray body = bodyOf(readBytes(path));
    QByteArray changed = good.data;
    changed[changed.size() / 2] = char(changed[changed.size() / 2] ^ 0x01);
    const QString altered = dir.filePath("alterada.raf");
    ASSERT_TRUE(writeBytes(altered, archiveWithBody(3, test::withFontFile(body, good.data, changed))));
    // The compressed stream itself damaged: it no longer unpacks.
    QByteArray broken = body;
    const qsizetype at = broken.indexOf(test::storedFont(good.data));
    ASSERT_GT(at, 0);
    broken[at + 100] = char(broken[at + 100] ^ 0x55);
    const QString unpackable = dir.filePath("quebrada.raf");
    ASSERT_TRUE(writeBytes(unpackable, archiveWithBody(3, broken)));

    ArchivedFace notAFont = good;
    notAFont.data = QByteArray(4096, 'x');
    notAFont.sha256 = QCryptographicHash::hash(notAFont.data, QCryptographicHash::Sha256);
    ArchivedFace cutFont = good;
    cutFont.data = good.data.left(good.data.size() / 3);
    cutFont.sha256 = QCryptographicHash::hash(cutFont.data, QCryptographicHash::Sha256);
    ArchivedFace huge = good;
    huge.data = QByteArray(kMaxArchivedFontBytes + 1, '\0');
    huge.sha256 = QCryptographicHash::hash(huge.data, QCryptographicHash::Sha256);

    using Problem = ArchiveError::Problem;
    const struct {
        const char* what;
        std::optional<ArchivedFace> face;  // none: the archive `file` as it is
        Problem problem;
        QString file;
    } cases[] = {
        {"a byte changed", std::nullopt, Problem::DamagedFont, altered},
        {"its stream broken", std::nullopt, Problem::DamagedFont, unpackable},
        {"not a font", notAFont, Problem::DamagedFont, path},
        {"its tables past its end", cutFont, Problem::DamagedFont, path},
        {"past the size limit", huge, Problem::OversizedFont, path},
    };
    // Files each within the limit whose sum is not: refused at the one that
    // crosses it, before it is unpacked.
    ArchivedFace large = good;
    large.data = good.data + QByteArray(31 * (1 << 20) - good.data.size(), '\0');  // tables first, then padding
    large.sha256 = QCryptographicHash::hash(large.data, QCryptographicHash::Sha256);
    std::vector<ArchivedFace> many(9, large);
    many.back().fileName = QStringLiteral("nona.ttf");
    const QString tooMany = dir.filePath("muitas.raf");
    writeArchive(oneText(QStringLiteral("Arial")), many, tooMany);
    const auto sum = errorReading(tooMany);
    ASSERT_TRUE(sum.has_value());
    EXPECT_EQ(sum->problem(), ArchiveError::Problem::OversizedFont);
    EXPECT_EQ(sum->font(), QStringLiteral("nona.ttf"));

    for (const auto& c : cases) {
        const QString& file = c.file;
        if (c.face) writeArchive(oneText(QStringLiteral("Arial")), {*c.face}, path);
        const auto error = errorReading(file);
        ASSERT_TRUE(error.has_value()) << c.what;
        EXPECT_EQ(error->problem(), c.problem) << c.what;
        EXPECT_EQ(error->font(), QStringLiteral("LiberationSans-Regular.ttf")) << c.what;
        EXPECT_EQ(error->path(), file) << c.what;
    }
}

// The copy installed under a family of its own is the same face: every
// table but its names as they were, loadable, measuring the same.
TEST(FontFileRename, TheRenamedCopyIsTheSameFaceUnderAnotherName) {
    const ArchivedFace face = facesOf(oneText(QStringLiteral("Arial"), true)).front();
    const QByteArray renamed = withFamilyName(face.data, QStringLiteral("norva-teste"), face.style);
    const QRawFont before(face.data, 100), after(renamed, 100);
    ASSERT_TRUE(after.isValid());
    EXPECT_EQ(after.familyName(), QStringLiteral("norva-teste"));
    EXPECT_EQ(after.styleName(), QStringLiteral("Bold"));
    for (const char* table : {"glyf", "hmtx", "cmap", "OS/2", "hhea"})
        EXPECT_EQ(after.fontTable(table), before.fontTable(table)) << table;
    EXPECT_EQ(after.advancesForGlyphIndexes(after.glyphIndexesForString(kSample)),
              before.advancesForGlyphIndexes(before.glyphIndexesForString(kSample)));

    // The whole file sums to the constant its head table is set for.
    quint32 sum = 0;
    for (qsizetype i = 0; i + 4 <= renamed.size(); i += 4) sum += qFromBigEndian<quint32>(renamed.constData() + i);
    EXPECT_EQ(sum, 0xB1B0AFBAu);

    for (const QByteArray& bad : {QByteArray(), face.data.left(11), face.data.left(200), QByteArray(64, 'x')}) {
        EXPECT_FALSE(isFontFile(bad)) << bad.size();
        EXPECT_TRUE(withFamilyName(bad, QStringLiteral("x"), QStringLiteral("Regular")).isEmpty());
    }
}

}  // namespace
}  // namespace norva::report
