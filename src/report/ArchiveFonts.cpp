/*
 * Opens an archived report so that its pages draw with the font files it carries. Each file is
 * registered under a family derived from its hash, and the texts that named the original face are
 * then renamed to that family. A face without a file is left to this machine's fonts, with a note
 * when what they give differs from what was recorded. The document ends up holding the
 * registrations, so the fonts last as long as it does.
 */
#include "report/ArchiveFonts.h"

#include <optional>

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSet>

#include "report/Archive.h"
#include "report/FontFileRename.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

// One font file installed under a family of its own, named after its hash
// so that no installed font answers to it; removed with its last user.
struct RegisteredFont {
    // Stays -1 until Qt accepts the file, and is also what Qt returns on failure, so the
    // destructor has nothing to remove then.
    int id = -1;
    QString family;
    ~RegisteredFont() {
        if (id >= 0 && QGuiApplication::instance()) QFontDatabase::removeApplicationFont(id);
    }
};

// Goes through the same face() as the texts in openArchive, so both give equal hash keys; 1000
// merely fills the size.
FontSpec keyOf(const ArchivedFace& face) { return FontSpec{face.family, 1000, face.bold, face.italic}.face(); }

QString faceName(const FontSpec& face) {
    QString name = QStringLiteral("\"%1\"").arg(face.family);
    if (face.bold && face.italic) return name + QStringLiteral(" (negrito itálico)");
    if (face.bold) return name + QStringLiteral(" (negrito)");
    if (face.italic) return name + QStringLiteral(" (itálico)");
    return name;
}

bool sameFamily(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

class InstalledFonts {
public:
    // The family to draw `face` with; throws DamagedFont when Qt cannot
    // use the file or another face answers to its family.
    QString install(const ArchivedFace& face, const QString& path) {
        // Archives carrying the same file share one registration. The pointers are weak so that
        // this map never keeps a font alive: an expired or absent entry locks to null and the file
        // is registered again.
        static QHash<QByteArray, std::weak_ptr<RegisteredFont>> installed;
        std::shared_ptr<RegisteredFont> font = installed.value(face.sha256).lock();
        if (!font) {
            font = std::make_shared<RegisteredFont>();
            font->family = QStringLiteral("norva-%1").arg(QString::fromLatin1(face.sha256.toHex().left(20)));
            font->id = QFontDatabase::addApplicationFontFromData(withFamilyName(face.data, font->family, face.style));
            // A refused file has id -1 and yields an empty list, so this one comparison also
            // covers failed registration. On a throw, the unshared font unregisters itself and
            // never enters the map.
            if (QFontDatabase::applicationFontFamilies(font->id) != QStringList{font->family})
                throw ArchiveError(ArchiveError::Problem::DamagedFont, path, face.fileName);
            installed.insert(face.sha256, font);
        }
        // Checked for a shared font too, since this face may ask for another weight or slant than
        // the one that registered it.
        FontSpec spec = keyOf(face);
        spec.family = font->family;
        if (QFontInfo(spec.toQFont()).family() != font->family)
            throw ArchiveError(ArchiveError::Problem::DamagedFont, path, face.fileName);
        fonts_.push_back(font);
        return font->family;
    }

private:
    std::vector<std::shared_ptr<RegisteredFont>> fonts_;
};

namespace {

// What to say of a face drawn with this machine's fonts: nothing when it is
// the one recorded (the same family and measures when the archive recorded
// them, else the family or a face mapped to it, as new reports require).
std::optional<QString> systemFaceNote(const FontSpec& face, const ArchivedFace* recorded) {
    const QFont font = face.toQFont();
    const QString found = QFontInfo(font).family();
    if (found.isEmpty() || QFontDatabase::families().isEmpty())
        return QStringLiteral("não há fontes instaladas: os textos em %1 não podem ser desenhados").arg(faceName(face));
    // The recorded family decides, not the requested one: if "Arial" was recorded as "Liberation
    // Sans", a machine with a real Arial still gets a note.
    if (recorded) {
        if (sameFamily(found, recorded->resolvedFamily) && metricsOf(font) == recorded->metrics) return std::nullopt;
        return QStringLiteral(
                   "a fonte %1 foi gravada como \"%2\" e neste computador é \"%3\"%4: os textos podem "
                   "ocupar outras larguras e sair de suas caixas")
            .arg(faceName(face), recorded->resolvedFamily, found,
                 sameFamily(found, recorded->resolvedFamily) ? QStringLiteral(", com outras medidas") : QString());
    }
    for (const QString& family : QStringList{face.family} + QFont::substitutes(face.family))
        if (sameFamily(found, family)) return std::nullopt;
    return QStringLiteral(
               "a fonte %1 não está neste computador: os textos são desenhados em \"%2\", com outras "
               "larguras, e podem sair de suas caixas")
        .arg(faceName(face), found);
}

}  // namespace

QString archiveVersion1Note() {
    return QStringLiteral("arquivo da versão 1, sem soma de verificação: conteúdo não verificado");
}

OpenedArchive openArchive(const QString& path) {
    // Must precede the font lookups below: systemFaceNote reads the substitutes.
    installFontSubstitutions();
    ArchiveContents contents = readArchiveContents(path);
    OpenedArchive opened{std::move(contents.document), contents.version, {}};
    if (opened.version == 1) opened.notes << archiveVersion1Note();

    auto fonts = std::make_shared<InstalledFonts>();
    QHash<FontSpec, QString> families;  // a face the archive carries: the family it is installed as
    // Points into contents.faces, which must stay unchanged until the last lookup.
    QHash<FontSpec, const ArchivedFace*> recorded;
    for (const ArchivedFace& face : contents.faces) {
        recorded.insert(keyOf(face), &face);
        // Already in `recorded`, so systemFaceNote can still compare its family and measures.
        if (face.data.isEmpty()) continue;
        const QString family = fonts->install(face, path);
        families.insert(keyOf(face), family);
        FontSpec installed = keyOf(face);
        installed.family = family;
        if (metricsOf(installed.toQFont()) != face.metrics)
            opened.notes << QStringLiteral(
                                "a fonte %1 gravada no relatório (\"%2\") mede diferente neste computador: "
                                "os textos podem ocupar outras larguras")
                                .arg(faceName(keyOf(face)), face.fileName);
    }
    QSet<FontSpec> looked;
    for (Page& page : opened.document.pages)
        for (DrawOp& op : page.ops)
            if (auto* t = std::get_if<TextOp>(&op)) {
                // Taken before the family is overwritten, as both lookups use the original name.
                const FontSpec face = t->font.face();
                if (auto it = families.constFind(face); it != families.constEnd()) {
                    t->font.family = it.value();
                } else if (!looked.contains(face)) {
                    looked.insert(face);
                    if (auto note = systemFaceNote(face, recorded.value(face))) opened.notes << *note;
                }
            }
    // Without this the registrations would end with this function, leaving the renamed texts
    // without their fonts.
    if (!families.isEmpty()) opened.document.fonts = std::move(fonts);
    return opened;
}

}  // namespace norva::report
