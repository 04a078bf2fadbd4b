#pragma once

#include <QCryptographicHash>
#include <QFile>
#include <QtEndian>

#include "report/Archive.h"

namespace norva::test {

// Archives as bytes, for tests that need one no writer of today makes: of
// an earlier version, or altered under a checksum made to fit.
// Since version 2 an archive is: "NRA1", a 16-bit version, the body's
// 64-bit size and its SHA-256, then the body, all big-endian.
constexpr int kArchiveHeaderBytes = 4 + 2 + 8 + 32;

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline QByteArray archiveWithBody(quint16 version, const QByteArray& body) {
    QByteArray bytes("NRA1");
    char number[8];
    qToBigEndian<quint16>(version, number);
    bytes.append(number, 2);
    qToBigEndian<quint64>(quint64(body.size()), number);
    bytes.append(number, 8);
    return bytes + QCryptographicHash::hash(body, QCryptographicHash::Sha256) + body;
}

inline QByteArray bodyOf(const QByteArray& archive) { return archive.mid(kArchiveHeaderBytes); }

// A font file as version 3 stores it: its size, the stored size, and the
// file compressed as qCompress does.
inline QByteArray storedFont(const QByteArray& data) {
    const QByteArray stored = qCompress(data);
    char sizes[8];
    qToBigEndian<quint32>(quint32(data.size()), sizes);
    qToBigEndian<quint32>(quint32(stored.size()), sizes + 4);
    return QByteArray(sizes, 8) + stored;
}

// `body` with the font file `from` replaced by `to`, nothing else changed
// (its recorded hash stays that of `from`).
inline QByteArray withFontFile(QByteArray body, const QByteArray& from, const QByteArray& to) {
    return body.replace(storedFont(from), storedFont(to));
}

// `doc` as the version-2 writer wrote it: the body of version 3 without its
// faces and document information, which, with no face and empty texts, are
// the face count and four text lengths (4 bytes each) at the end.
inline bool writeVersion2Archive(report::Document doc, const QString& path) {
    doc.info = {};
    report::writeArchive(doc, {}, path);
    const QByteArray body = bodyOf(readBytes(path));
    return writeBytes(path, archiveWithBody(2, body.left(body.size() - 5 * 4)));
}

}  // namespace norva::test
