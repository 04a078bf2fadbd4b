#include <fontconfig/fontconfig.h>

#include <cmath>

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QRawFont>
#include <QSet>

#include "report/Archive.h"
#include "report/FontFileRename.h"
#include "report/InputFile.h"

// Finding the file behind a face: Qt says which family and style a font
// resolved to but not from which file, so the files fontconfig lists for
// that family are compared with the face Qt loaded, table by table.

namespace norva::report {

namespace {

// The files fontconfig lists for `family`, those of `style` first: each is
// read whole to be compared, so the likely one is tried before the others.
QStringList filesOfFamily(const QString& family, const QString& style) {
    QStringList likely, others;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.toUtf8().constData()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, FC_INDEX, FC_STYLE, nullptr);
    if (FcFontSet* set = FcFontList(nullptr, pattern, objects)) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            FcChar8* fileStyle = nullptr;
            int index = 0;
            // A face inside a collection is not a file of its own.
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch ||
                FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index) != FcResultMatch || index != 0)
                continue;
            const bool sameStyle = FcPatternGetString(set->fonts[i], FC_STYLE, 0, &fileStyle) == FcResultMatch &&
                                   QString::fromUtf8(reinterpret_cast<const char*>(fileStyle)) == style;
            (sameStyle ? likely : others) << QString::fromUtf8(reinterpret_cast<const char*>(file));
        }
        FcFontSetDestroy(set);
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return likely + others;
}

bool sameFace(const QRawFont& a, const QRawFont& b) {
    // Qt may give the family in another case than the file does.
    return a.familyName().compare(b.familyName(), Qt::CaseInsensitive) == 0 && a.styleName() == b.styleName() &&
           a.fontTable("head") == b.fontTable("head") && a.fontTable("hmtx") == b.fontTable("hmtx");
}

ArchivedFace faceFor(const FontSpec& face) {
    const QFont font = face.toQFont();
    const QFontInfo info(font);
    ArchivedFace archived{face.family, face.bold, face.italic, info.family(), info.styleName(), {}, {}, {}, {}};
    archived.metrics = metricsOf(font);
    if (info.family().isEmpty()) return archived;  // no font at all: no file to find
    const QRawFont used = QRawFont::fromFont(font);
    for (const QString& file : filesOfFamily(info.family(), info.styleName())) {
        QByteArray data;
        try {
            data = readInputFile(file, kMaxArchivedFontBytes);
        } catch (const ReportError&) {
            continue;  // unreadable, or too large to keep
        }
        if (!isFontFile(data) || !sameFace(used, QRawFont(data, 12))) continue;
        archived.fileName = QFileInfo(file).fileName();
        archived.sha256 = QCryptographicHash::hash(data, QCryptographicHash::Sha256);
        archived.data = std::move(data);
        break;
    }
    return archived;
}

}  // namespace

FaceMetrics metricsOf(QFont font) {
    font.setPixelSize(4096);
    const QFontMetricsF m(font);
    static const QString sample = QString::fromUtf8(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZ abcdefghijklmnopqrstuvwxyz 0123456789 ,.;:-+/()%ºª ÁÂÃÇÉÊÍÓÔÕÚáâãçéêíóôõú");
    const auto round = [](qreal v) { return qint32(std::lround(v)); };
    return {round(m.ascent()), round(m.descent()), round(m.height()), round(m.horizontalAdvance(sample))};
}

std::vector<ArchivedFace> facesOf(const Document& doc) {
    QSet<FontSpec> seen;
    std::vector<ArchivedFace> faces;
    for (const Page& page : doc.pages)
        for (const DrawOp& op : page.ops)
            if (const auto* t = std::get_if<TextOp>(&op)) {
                const FontSpec face = t->font.face();
                if (seen.contains(face) || int(faces.size()) >= kMaxArchivedFaces) continue;
                seen.insert(face);
                faces.push_back(faceFor(face));
            }
    return faces;
}

}  // namespace norva::report
