#include "report/ArchiveFaceStream.h"

#include <QCryptographicHash>
#include <QIODevice>
#include <QtEndian>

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

// qCompress's form: the unpacked size (4 bytes, big-endian), then zlib's
// stream. The size is held to the one recorded before anything is unpacked,
// so a crafted stream cannot ask for more memory than a font may take.
QByteArray unpacked(const QByteArray& stored, quint32 size) {
    if (stored.size() < 4 || qFromBigEndian<quint32>(stored.constData()) != size) return {};
    return qUncompress(stored);
}

}  // namespace

void writeFaces(QDataStream& s, const std::vector<ArchivedFace>& faces) {
    s << quint32(faces.size());
    for (const ArchivedFace& f : faces) {
        s << f.family << f.bold << f.italic << f.resolvedFamily << f.style << f.fileName << f.metrics << f.sha256;
        // Compressed: a font file shrinks to about half, and a day's
        // archive is otherwise mostly its fonts.
        const QByteArray stored = f.data.isEmpty() ? QByteArray() : qCompress(f.data);
        s << quint32(f.data.size()) << quint32(stored.size());
        s.writeRawData(stored.constData(), int(stored.size()));
    }
}

std::vector<ArchivedFace> readFaces(QDataStream& s, const QString& path) {
    const auto damaged = [&] { return ArchiveError(ArchiveError::Problem::Damaged, path); };
    quint32 count = 0;
    s >> count;
    if (s.status() != QDataStream::Ok || count > quint32(kMaxArchivedFaces)) throw damaged();
    std::vector<ArchivedFace> faces;
    qint64 total = 0;
    for (quint32 i = 0; i < count; ++i) {
        ArchivedFace f;
        quint32 size = 0, storedSize = 0;
        s >> f.family >> f.bold >> f.italic >> f.resolvedFamily >> f.style >> f.fileName >> f.metrics >> f.sha256;
        s >> size >> storedSize;
        if (s.status() != QDataStream::Ok || !plausibleNames(f)) throw damaged();
        total += size;
        if (size > kMaxArchivedFontBytes || total > kMaxArchivedFontsTotal)
            throw ArchiveError(ArchiveError::Problem::OversizedFont, path, f.fileName);
        if (storedSize > s.device()->bytesAvailable() || (size == 0) != (storedSize == 0)) throw damaged();
        QByteArray stored(qsizetype(storedSize), Qt::Uninitialized);
        if (s.readRawData(stored.data(), int(storedSize)) != int(storedSize)) throw damaged();
        if (size > 0) f.data = unpacked(stored, size);
        if (size > 0 && (quint32(f.data.size()) != size || !isFontFile(f.data) ||
                         QCryptographicHash::hash(f.data, QCryptographicHash::Sha256) != f.sha256))
            throw ArchiveError(ArchiveError::Problem::DamagedFont, path, f.fileName);
        faces.push_back(std::move(f));
    }
    return faces;
}

}  // namespace norva::report
