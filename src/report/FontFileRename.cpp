#include "report/FontFileRename.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <vector>

#include <QtEndian>

namespace norva::report {

namespace {

// The tables of an sfnt font file: a 12-byte header, then 16 bytes a table
// (tag, checksum, offset, length), all numbers big-endian.
struct Table {
    quint32 tag = 0;
    QByteArray data;
};

constexpr quint32 tagOf(const char (&t)[5]) {
    return quint32(quint8(t[0])) << 24 | quint32(quint8(t[1])) << 16 | quint32(quint8(t[2])) << 8 | quint8(t[3]);
}

quint16 u16(const QByteArray& b, qsizetype at) { return qFromBigEndian<quint16>(b.constData() + at); }
quint32 u32(const QByteArray& b, qsizetype at) { return qFromBigEndian<quint32>(b.constData() + at); }

void put16(QByteArray& b, quint16 v) {
    b.append(char(v >> 8));
    b.append(char(v));
}
void put32(QByteArray& b, quint32 v) {
    put16(b, quint16(v >> 16));
    put16(b, quint16(v));
}

std::optional<std::vector<Table>> tablesOf(const QByteArray& data) {
    if (data.size() < 12) return std::nullopt;
    const quint32 version = u32(data, 0);
    if (version != 0x00010000 && version != tagOf("OTTO") && version != tagOf("true")) return std::nullopt;
    const quint16 count = u16(data, 4);
    if (count == 0 || 12 + qsizetype(count) * 16 > data.size()) return std::nullopt;
    std::vector<Table> tables;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype record = 12 + qsizetype(i) * 16;
        const quint64 offset = u32(data, record + 8), length = u32(data, record + 12);
        if (offset + length > quint64(data.size())) return std::nullopt;
        tables.push_back({u32(data, record), data.mid(qsizetype(offset), qsizetype(length))});
    }
    return tables;
}

Table* find(std::vector<Table>& tables, quint32 tag) {
    for (Table& t : tables)
        if (t.tag == tag) return &t;
    return nullptr;
}

struct NameRecord {
    quint16 platform, encoding, language, id;
    QByteArray text;
    auto key() const { return std::tie(platform, encoding, language, id); }
};

// The names that say which family and face a file is; the rest stay.
bool namesTheFace(quint16 id) {
    return id == 1 || id == 2 || id == 3 || id == 4 || id == 6 || id == 16 || id == 17 || id == 18 || id == 21 ||
           id == 22 || id == 25;
}

std::optional<std::vector<NameRecord>> keptNames(const QByteArray& name) {
    if (name.size() < 6) return std::nullopt;
    const quint16 count = u16(name, 2), storage = u16(name, 4);
    if (6 + qsizetype(count) * 12 > name.size()) return std::nullopt;
    std::vector<NameRecord> kept;
    for (quint16 i = 0; i < count; ++i) {
        const qsizetype at = 6 + qsizetype(i) * 12;
        NameRecord r{u16(name, at), u16(name, at + 2), u16(name, at + 4), u16(name, at + 6), {}};
        const qsizetype length = u16(name, at + 8), offset = storage + qsizetype(u16(name, at + 10));
        if (offset + length > name.size()) return std::nullopt;
        r.text = name.mid(offset, length);
        if (!namesTheFace(r.id)) kept.push_back(std::move(r));
    }
    return kept;
}

QByteArray utf16be(const QString& text) {
    QByteArray bytes;
    for (QChar c : text) put16(bytes, c.unicode());
    return bytes;
}

QByteArray nameTable(std::vector<NameRecord> records) {
    std::sort(records.begin(), records.end(), [](const auto& a, const auto& b) { return a.key() < b.key(); });
    QByteArray table, storage;
    put16(table, 0);
    put16(table, quint16(records.size()));
    put16(table, quint16(6 + records.size() * 12));
    for (const NameRecord& r : records) {
        for (quint16 v : {r.platform, r.encoding, r.language, r.id, quint16(r.text.size()), quint16(storage.size())})
            put16(table, v);
        storage += r.text;
    }
    return table + storage;
}

quint32 checksum(const QByteArray& padded) {
    quint32 sum = 0;
    for (qsizetype at = 0; at + 4 <= padded.size(); at += 4) sum += u32(padded, at);
    return sum;
}

QByteArray padded(QByteArray data) {
    while (data.size() % 4) data.append('\0');
    return data;
}

QByteArray assemble(quint32 version, std::vector<Table> tables) {
    std::sort(tables.begin(), tables.end(), [](const Table& a, const Table& b) { return a.tag < b.tag; });
    const quint16 count = quint16(tables.size());
    quint16 selector = 0;
    while ((2u << selector) <= count) ++selector;
    const quint16 range = quint16((1u << selector) * 16);
    QByteArray file;
    put32(file, version);
    for (quint16 v : {count, range, selector, quint16(count * 16 - range)}) put16(file, v);
    QByteArray body;
    qsizetype headAt = -1;
    const qsizetype start = 12 + qsizetype(count) * 16;
    for (Table& t : tables) {
        if (t.tag == tagOf("head")) {
            qToBigEndian<quint32>(0, t.data.data() + 8);  // set below, over the whole file
            headAt = start + body.size();
        }
        const QByteArray data = padded(t.data);
        put32(file, t.tag);
        put32(file, checksum(data));
        put32(file, quint32(start + body.size()));
        put32(file, quint32(t.data.size()));
        body += data;
    }
    file += body;
    qToBigEndian<quint32>(0xB1B0AFBAu - checksum(file), file.data() + headAt + 8);
    return file;
}

}  // namespace

bool isFontFile(const QByteArray& data) {
    auto tables = tablesOf(data);
    if (!tables) return false;
    const Table* head = find(*tables, tagOf("head"));
    const Table* name = find(*tables, tagOf("name"));
    return head && head->data.size() >= 54 && name && keptNames(name->data);
}

QByteArray withFamilyName(const QByteArray& data, const QString& family, const QString& style) {
    if (!isFontFile(data)) return {};
    std::vector<Table> tables = *tablesOf(data);
    Table* name = find(tables, tagOf("name"));
    std::vector<NameRecord> names = *keptNames(name->data);
    const QString full = family + QLatin1Char(' ') + style;
    QString postscript = full;
    postscript.remove(QLatin1Char(' '));
    for (const auto& [id, text] : {std::pair{1, family}, {2, style}, {4, full}, {6, postscript}})
        names.push_back({3, 1, 0x409, quint16(id), utf16be(text)});
    name->data = nameTable(std::move(names));
    return assemble(u32(data, 0), std::move(tables));
}

}  // namespace norva::report
