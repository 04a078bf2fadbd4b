#include <QDataStream>
#include <QFile>

#include "report/Output.h"
#include "report/OutputFile.h"
#include "report/ReportError.h"

// The archive is the page model as it stands, in a versioned binary stream:
// reopening it shows exactly what was generated, with no data or design.

namespace norva::report {

namespace {

constexpr quint32 kMagic = 0x4e524131;  // "NRA1"
constexpr quint16 kVersion = 1;
enum : quint8 { kText = 1, kRect = 2, kLine = 3, kImage = 4 };

QDataStream& operator<<(QDataStream& s, const FontSpec& f)
{
    return s << f.family << qint32(f.centiPoints) << f.bold << f.italic << f.underline;
}

QDataStream& operator>>(QDataStream& s, FontSpec& f)
{
    qint32 size = 0;
    s >> f.family >> size >> f.bold >> f.italic >> f.underline;
    f.centiPoints = size;
    return s;
}

void writeOp(QDataStream& s, const DrawOp& op)
{
    if (auto* t = std::get_if<TextOp>(&op))
        s << kText << t->box << t->text << t->font << quint32(t->color) << quint8(t->align) << t->wrap << t->source;
    else if (auto* r = std::get_if<RectOp>(&op))
        s << kRect << r->box << quint32(r->pen) << qint32(r->penWidth) << quint32(r->fill) << r->source;
    else if (auto* l = std::get_if<LineOp>(&op))
        s << kLine << l->from << l->to << quint32(l->pen) << qint32(l->penWidth) << l->source;
    else if (auto* i = std::get_if<ImageOp>(&op))
        s << kImage << i->box << i->image << i->source;
}

DrawOp readOp(QDataStream& s)
{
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
        if (align > quint8(HAlign::Right))
            throw ReportError(QStringLiteral("bad alignment"));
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
    default:
        throw ReportError(QStringLiteral("unknown drawing operation %1").arg(kind));
    }
}

}  // namespace

void writeArchive(const Document& doc, const QString& path)
{
    OutputFile file(path);
    file.open();
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_4);
    s << kMagic << kVersion << doc.title << doc.created << quint32(doc.pages.size());
    for (const Page& page : doc.pages) {
        s << qint32(page.width) << qint32(page.height) << quint32(page.ops.size());
        for (const DrawOp& op : page.ops)
            writeOp(s, op);
        s << quint32(page.bands.size());
        for (const BandMark& m : page.bands)
            s << m.band << qint32(m.column) << m.box;
    }
    // Not committed, the half-written archive is discarded with the file.
    if (s.status() != QDataStream::Ok)
        throw FileError(FileError::Action::Write, path, file.errorString());
    file.commit();
}

Document readArchive(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(FileError::Action::Read, path, file.errorString());
    QDataStream s(&file);
    s.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0, pages = 0;
    quint16 version = 0;
    s >> magic >> version;
    if (magic != kMagic || version != kVersion)
        throw ReportError(QStringLiteral("\"%1\" is not a report archive").arg(path));
    Document doc;
    s >> doc.title >> doc.created >> pages;
    const auto broken = [&] { return ReportError(QStringLiteral("the archive \"%1\" is damaged").arg(path)); };
    try {
        for (quint32 p = 0; p < pages && s.status() == QDataStream::Ok; ++p) {
            Page page;
            qint32 w = 0, h = 0;
            quint32 ops = 0, marks = 0;
            s >> w >> h >> ops;
            page.width = w;
            page.height = h;
            for (quint32 i = 0; i < ops && s.status() == QDataStream::Ok; ++i)
                page.ops.push_back(readOp(s));
            s >> marks;
            for (quint32 i = 0; i < marks && s.status() == QDataStream::Ok; ++i) {
                BandMark m;
                qint32 column = 0;
                s >> m.band >> column >> m.box;
                m.column = column;
                page.bands.push_back(m);
            }
            doc.pages.push_back(std::move(page));
        }
    } catch (const ReportError&) {
        throw broken();
    }
    if (s.status() != QDataStream::Ok || doc.pages.size() != pages)
        throw broken();
    return doc;
}

}  // namespace norva::report
