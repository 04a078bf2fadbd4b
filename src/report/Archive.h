#pragma once

#include <vector>

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

#include "report/PageModel.h"

namespace norva::report {

// How a face measures: what tells two files of the same name apart when
// their widths differ. In pixels of a 4096-pixel font, rounded.
struct FaceMetrics {
    qint32 ascent = 0;
    qint32 descent = 0;
    qint32 height = 0;
    qint32 sampleWidth = 0;  // a line of the letters, digits and signs reports print
    friend bool operator==(const FaceMetrics&, const FaceMetrics&) = default;
};

// A face the pages were drawn in, as an archive keeps it: the font the page
// model names and the file it resolved to on the machine that wrote it.
struct ArchivedFace {
    QString family;  // as the page model's texts name it ("Arial")
    bool bold = false;
    bool italic = false;
    QString resolvedFamily;  // the face it resolved to ("Liberation Sans")
    QString style;           // its style name ("Bold")
    QString fileName;        // its file's name, without the folder
    QByteArray sha256;       // of `data`; empty with it
    QByteArray data;         // the whole font file; empty when it could not be kept
    FaceMetrics metrics;
};

// Embedded font files are refused beyond these: the largest font a plant
// would use (a CJK face) is about 20 MB, a report uses a handful of faces.
constexpr qint64 kMaxArchivedFontBytes = qint64(32) << 20;
constexpr int kMaxArchivedFaces = 64;
// All of one archive's font files together, unpacked: small compressed
// files must not unpack to more than a report can need.
constexpr qint64 kMaxArchivedFontsTotal = qint64(256) << 20;

// The faces the texts of `doc` are drawn in on this machine, each with its
// font file when one is found that is the very face Qt uses. Needs a
// QGuiApplication.
std::vector<ArchivedFace> facesOf(const Document& doc);

// What a face measures with: `font` at any size.
FaceMetrics metricsOf(QFont font);

// Writes `doc` with `faces` as the current archive version.
void writeArchive(const Document& doc, const std::vector<ArchivedFace>& faces, const QString& path);

// An archive as read, before anything is done with its fonts: no font is
// installed, so this needs no QGuiApplication.
struct ArchiveContents {
    Document document;
    int version = 0;
    std::vector<ArchivedFace> faces;  // none before version 3
};
// Throws ArchiveError (naming the font file for a damaged or oversized font).
ArchiveContents readArchiveContents(const QString& path);

}  // namespace norva::report
