#include <cstdlib>
#include <new>

#include <QBuffer>
#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>

#include "report/Archive.h"
#include "report/ArchiveFaceStream.h"
#include "report/InputFile.h"
#include "report/Output.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

// The archive is the page model as it stands, in a versioned binary stream:
// reopening it shows exactly what was generated, with no data or design.

namespace norva::report {

namespace {

constexpr quint32 kMagic = 0x4e524131;  // "NRA1"
// 1: the body right after the version; 2: its size and SHA-256 first;
// 3: the body ends with the font files the pages were drawn in and what the
// document says about itself (a PDF's document information).
constexpr quint16 kVersion = 3;
constexpr int kHeaderBytes = 6;  // magic and version
constexpr int kHashBytes = 32;
enum : quint8 { kText = 1, kRect = 2, kLine = 3, kImage = 4 };

QDataStream& operator<<(QDataStream& s, const FontSpec& f) {
    return s << f.family << qint32(f.centiPoints) << f.bold << f.italic << f.underline;
}

QDataStream& operator>>(QDataStream& s, FontSpec& f) {
    qint32 size = 0;
    s >> f.family >> size >> f.bold >> f.italic >> f.underline;
    f.centiPoints = size;
    return s;
}

void writeOp(QDataStream& s, const DrawOp& op) {
    if (auto* t = std::get_if<TextOp>(&op))
        s << kText << t->box << t->text << t->font << quint32(t->color) << quint8(t->align) << t->wrap << t->source;
    else if (auto* r = std::get_if<RectOp>(&op))
        s << kRect << r->box << quint32(r->pen) << qint32(r->penWidth) << quint32(r->fill) << r->source;
    else if (auto* l = std::get_if<LineOp>(&op))
        s << kLine << l->from << l->to << quint32(l->pen) << qint32(l->penWidth) << l->source;
    else if (auto* i = std::get_if<ImageOp>(&op))
        s << kImage << i->box << i->image << i->source;
}

DrawOp readOp(QDataStream& s) {
    quint8 kind = 0;
    s >> kind;
    quint32 a = 0, b = 0;
    qint32 w = 0;
    switch (kind) {
        case kText: {
            TextOp t;
            quint8 align = 0;
            s >> t.box >> t.text >> t.font >> a >> align >> t.wrap >> t.source;
            t.color = a;
            if (align > quint8(HAlign::Right)) throw ReportError(QStringLiteral("bad alignment"));
            t.align = HAlign(align);
            return t;
        }
        case kRect: {
            RectOp r;
            s >> r.box >> a >> w >> b >> r.source;
            r.pen = a;
            r.penWidth = w;
            r.fill = b;
            return r;
        }
        case kLine: {
            LineOp l;
            s >> l.from >> l.to >> a >> w >> l.source;
            l.pen = a;
            l.penWidth = w;
            return l;
        }
        case kImage: {
            ImageOp i;
            s >> i.box >> i.image >> i.source;
            return i;
        }
        default: throw ReportError(QStringLiteral("unknown drawing operation %1").arg(kind));
    }
}

}  // namespace

namespace {

// Version 2 puts the body (what version 1 held after its version number)
// behind its size and SHA-256, so a damaged or cut archive is refused as a
// whole instead of showing a wrong page.
QByteArray body(const Document& doc, const std::vector<ArchivedFace>& faces) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QDataStream s(&buffer);
    s.setVersion(QDataStream::Qt_6_4);
    s << doc.title << doc.created << quint32(doc.pages.size());
    for (const Page& page : doc.pages) {
        s << qint32(page.width) << qint32(page.height) << quint32(page.ops.size());
        for (const DrawOp& op : page.ops) writeOp(s, op);
        s << quint32(page.bands.size());
        for (const BandMark& m : page.bands) s << m.band << qint32(m.column) << m.box;
    }
    writeFaces(s, faces);
    s << doc.info.subject << doc.info.keywords << doc.info.author << doc.info.creator;
    return bytes;
}

// The document information is a few lines of text; anything longer is no
// archive of ours.
constexpr qsizetype kMaxInfoChars = 64 * 1024;

bool readInfo(QDataStream& s, DocumentInfo& info) {
    s >> info.subject >> info.keywords >> info.author >> info.creator;
    for (const QString* field : {&info.subject, &info.keywords, &info.author, &info.creator})
        if (field->size() > kMaxInfoChars) return false;
    return s.status() == QDataStream::Ok;
}

// A page is at most 2 m on a side (the largest paper a plant prints is A0,
// 1.19 m); boxes may reach a page beyond its edges, never far.
constexpr qint32 kMaxPageSide = 200000;
constexpr qint32 kMaxReach = 2 * kMaxPageSide;
constexpr qint32 kMaxCentiPoints = 50000;

bool inReach(const QRect& box) {
    return box.left() >= -kMaxReach && box.top() >= -kMaxReach && box.right() <= kMaxReach &&
           box.bottom() <= kMaxReach && box.width() >= 0 && box.height() >= 0;
}

bool inReach(const QPoint& p) { return std::abs(p.x()) <= kMaxReach && std::abs(p.y()) <= kMaxReach; }

// What a page is built from must be of a size a page can hold: a crafted
// or damaged archive is refused before a huge page or image is made.
bool plausible(const DrawOp& op) {
    if (const auto* t = std::get_if<TextOp>(&op))
        return inReach(t->box) && t->font.centiPoints > 0 && t->font.centiPoints <= kMaxCentiPoints;
    if (const auto* r = std::get_if<RectOp>(&op))
        return inReach(r->box) && r->penWidth >= 0 && r->penWidth <= kMaxReach;
    if (const auto* l = std::get_if<LineOp>(&op))
        return inReach(l->from) && inReach(l->to) && l->penWidth >= 0 && l->penWidth <= kMaxReach;
    if (const auto* i = std::get_if<ImageOp>(&op))
        return inReach(i->box) && i->image.width() <= 20000 && i->image.height() <= 20000;
    return false;
}

// Reads a body; false when it is not exactly one well-formed document.
// Every count is checked against the bytes left before anything is made
// of it: each page and each operation takes at least a few bytes.
bool readBody(QDataStream& s, Document& doc, qint64 bytes) {
    quint32 pages = 0;
    s >> doc.title >> doc.created >> pages;
    if (pages > bytes / 12) return false;
    for (quint32 p = 0; p < pages && s.status() == QDataStream::Ok; ++p) {
        Page page;
        qint32 w = 0, h = 0;
        quint32 ops = 0, marks = 0;
        s >> w >> h >> ops;
        if (w <= 0 || h <= 0 || w > kMaxPageSide || h > kMaxPageSide || ops > bytes) return false;
        page.width = w;
        page.height = h;
        for (quint32 i = 0; i < ops && s.status() == QDataStream::Ok; ++i) {
            page.ops.push_back(readOp(s));
            if (!plausible(page.ops.back())) return false;
        }
        s >> marks;
        if (marks > bytes) return false;
        for (quint32 i = 0; i < marks && s.status() == QDataStream::Ok; ++i) {
            BandMark m;
            qint32 column = 0;
            s >> m.band >> column >> m.box;
            m.column = column;
            page.bands.push_back(m);
        }
        doc.pages.push_back(std::move(page));
    }
    return s.status() == QDataStream::Ok && doc.pages.size() == pages;
}

}  // namespace

void writeArchive(const Document& doc, const QString& path) { writeArchive(doc, facesOf(doc), path); }

void writeArchive(const Document& doc, const std::vector<ArchivedFace>& faces, const QString& path) {
    const QByteArray payload = body(doc, faces);
    OutputFile file(path);
    file.open();
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << kVersion << quint64(payload.size());
    s.writeRawData(QCryptographicHash::hash(payload, QCryptographicHash::Sha256).constData(), kHashBytes);
    s.writeRawData(payload.constData(), int(payload.size()));
    // Not committed, the half-written archive is discarded with the file.
    if (s.status() != QDataStream::Ok) throw FileError(FileError::Action::Write, path, file.errorString());
    file.commit();
}

Document readArchive(const QString& path, int* version) {
    ArchiveContents contents = readArchiveContents(path);
    if (version) *version = contents.version;
    return std::move(contents.document);
}

ArchiveContents readArchiveContents(const QString& path) {
    // Whole in memory: a reader that meets a cut never waits on the disk,
    // and version 2's checksum is over bytes at hand.
    const QByteArray bytes = readInputFile(path, kArchiveFileLimit);
    QDataStream header(bytes);
    header.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    quint16 version = 0;
    header >> magic >> version;
    if (header.status() != QDataStream::Ok || magic != kMagic)
        throw ArchiveError(ArchiveError::Problem::NotAnArchive, path);
    // No version of ours was ever 0: such a file is damaged, not newer.
    if (version == 0) throw ArchiveError(ArchiveError::Problem::Damaged, path);
    if (version > kVersion) throw ArchiveError(ArchiveError::Problem::NewerVersion, path);

    QByteArray payload;
    if (version == 1) {
        payload = bytes.mid(kHeaderBytes);
    } else {
        quint64 size = 0;
        header >> size;
        QByteArray hash(kHashBytes, Qt::Uninitialized);
        if (header.status() != QDataStream::Ok || header.readRawData(hash.data(), kHashBytes) != kHashBytes ||
            size != quint64(bytes.size() - kHeaderBytes - 8 - kHashBytes))
            throw ArchiveError(ArchiveError::Problem::Damaged, path);
        payload = bytes.right(qsizetype(size));
        if (QCryptographicHash::hash(payload, QCryptographicHash::Sha256) != hash)
            throw ArchiveError(ArchiveError::Problem::Damaged, path);
    }
    ArchiveContents contents;
    contents.version = version;
    QDataStream s(payload);
    s.setVersion(QDataStream::Qt_6_4);
    bool whole = false;
    try {
        whole = readBody(s, contents.document, payload.size());
        if (whole && version >= 3) {
            contents.faces = readFaces(s, path);
            whole = readInfo(s, contents.document.info);
        }
        whole = whole && s.status() == QDataStream::Ok && s.atEnd();
    } catch (const ArchiveError&) {
        throw;  // a font problem, named
    } catch (const ReportError&) {
        whole = false;
    } catch (const std::bad_alloc&) {
        whole = false;  // a length no archive of ours can hold
    }
    if (!whole) throw ArchiveError(ArchiveError::Problem::Damaged, path);
    return contents;
}

}  // namespace norva::report
