#include "report/ArchiveFaceStream.h"

#include <QCryptographicHash>
#include <QIODevice>

#include "report/FontFileRename.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

constexpr int kMaxNameChars = 256;

QDataStream& operator<<(QDataStream& s, const FaceMetrics& m) {
    return s << m.ascent << m.descent << m.height << m.sampleWidth;
}

QDataStream& operator>>(QDataStream& s, FaceMetrics& m) {
    return s >> m.ascent >> m.descent >> m.height >> m.sampleWidth;
}

// A name written by facesOf: short, and a file name without a folder.
bool plausibleNames(const ArchivedFace& f) {
    for (const QString* name : {&f.family, &f.resolvedFamily, &f.style, &f.fileName})
        if (name->size() > kMaxNameChars) return false;
    return !f.family.isEmpty() && !f.fileName.contains(QLatin1Char('/')) && f.fileName != QLatin1String("..");
}

}  // namespace

void writeFaces(QDataStream& s, const std::vector<ArchivedFace>& faces) {
    s << quint32(faces.size());
    for (const ArchivedFace& f : faces) {
        s << f.family << f.bold << f.italic << f.resolvedFamily << f.style << f.fileName << f.metrics << f.sha256;
        s << quint32(f.data.size());
        s.writeRawData(f.data.constData(), int(f.data.size()));
    }
}

std::vector<ArchivedFace> readFaces(QDataStream& s, const QString& path) {
    const auto damaged = [&] { return ArchiveError(ArchiveError::Problem::Damaged, path); };
    quint32 count = 0;
    s >> count;
    if (s.status() != QDataStream::Ok || count > quint32(kMaxArchivedFaces)) throw damaged();
    std::vector<ArchivedFace> faces;
    for (quint32 i = 0; i < count; ++i) {
        ArchivedFace f;
        quint32 size = 0;
        s >> f.family >> f.bold >> f.italic >> f.resolvedFamily >> f.style >> f.fileName >> f.metrics >> f.sha256;
        s >> size;
        if (s.status() != QDataStream::Ok || !plausibleNames(f)) throw damaged();
        if (size > kMaxArchivedFontBytes) throw ArchiveError(ArchiveError::Problem::OversizedFont, path, f.fileName);
        if (size > s.device()->bytesAvailable()) throw damaged();
        f.data.resize(qsizetype(size));
        if (s.readRawData(f.data.data(), int(size)) != int(size)) throw damaged();
        if (!f.data.isEmpty() &&
            (QCryptographicHash::hash(f.data, QCryptographicHash::Sha256) != f.sha256 || !isFontFile(f.data)))
            throw ArchiveError(ArchiveError::Problem::DamagedFont, path, f.fileName);
        faces.push_back(std::move(f));
    }
    return faces;
}

}  // namespace norva::report
