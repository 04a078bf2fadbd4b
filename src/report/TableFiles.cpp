#include "report/TableFiles.h"

#include <cmath>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include "report/InputFile.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

QByteArray readWhole(const QString& path) { return readInputFile(path, kTableFileLimit); }

// Splits CSV text into records of fields, honouring quotes across lines.
std::vector<QStringList> parseCsv(const QString& text, QChar separator, const QString& path) {
    std::vector<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false, fieldStarted = false;
    int line = 1, quoteLine = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                if (c == QLatin1Char('\n')) ++line;
                field += c;
            }
        } else if (c == QLatin1Char('"') && !fieldStarted) {
            quoted = true;
            fieldStarted = true;
            quoteLine = line;
        } else if (c == separator) {
            record << field;
            field.clear();
            fieldStarted = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
            record << field;
            if (!(record.size() == 1 && record[0].isEmpty())) records.push_back(record);
            record.clear();
            field.clear();
            fieldStarted = false;
            ++line;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (quoted) throw ReportError(QStringLiteral("%1: line %2: a quote is never closed").arg(path).arg(quoteLine));
    if (fieldStarted || !record.isEmpty()) {
        record << field;
        records.push_back(record);
    }
    return records;
}

}  // namespace

QVariant typedValue(const QString& text) {
    static const QRegularExpression integer(QStringLiteral("^-?\\d{1,18}$"));
    static const QRegularExpression decimal(QStringLiteral("^-?\\d+\\.\\d+$"));
    static const QRegularExpression date(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    static const QRegularExpression dateTime(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[T ]\\d{2}:\\d{2}(:\\d{2})?$"));
    if (integer.match(text).hasMatch()) return QVariant(text.toLongLong());
    if (decimal.match(text).hasMatch()) return QVariant(text.toDouble());
    if (date.match(text).hasMatch()) {
        const QDate d = QDate::fromString(text, Qt::ISODate);
        if (d.isValid()) return QVariant(QDateTime(d, QTime(0, 0)));
    }
    if (dateTime.match(text).hasMatch()) {
        QString iso = text;
        iso[10] = QLatin1Char('T');
        const QDateTime dt = QDateTime::fromString(iso, Qt::ISODate);
        if (dt.isValid()) return QVariant(dt);
    }
    return QVariant(text);
}

std::unique_ptr<MemoryPipeline> readCsvRows(const QString& path) {
    QString text = QString::fromUtf8(readWhole(path));
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    const QString firstLine = text.section(QLatin1Char('\n'), 0, 0);
    const QChar separator =
        firstLine.count(QLatin1Char(';')) > firstLine.count(QLatin1Char(',')) ? QLatin1Char(';') : QLatin1Char(',');
    const std::vector<QStringList> records = parseCsv(text, separator, path);
    if (records.empty()) throw ReportError(QStringLiteral("%1: no header line").arg(path));
    QStringList fields;
    for (const QString& f : records[0]) fields << f.trimmed();
    std::vector<MemoryPipeline::Row> rows;
    for (size_t r = 1; r < records.size(); ++r) {
        if (records[r].size() != fields.size())
            throw ReportError(QStringLiteral("%1: record %2 has %3 fields, the header names %4")
                                  .arg(path)
                                  .arg(r + 1)
                                  .arg(records[r].size())
                                  .arg(fields.size()));
        MemoryPipeline::Row row;
        for (const QString& value : records[r]) row.push_back(value.isEmpty() ? QVariant() : typedValue(value));
        rows.push_back(std::move(row));
    }
    return std::make_unique<MemoryPipeline>(fields, std::move(rows));
}

std::unique_ptr<MemoryPipeline> readJsonRows(const QString& path) {
    QJsonParseError error{};
    const QByteArray bytes = readWhole(path);
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        const int line = static_cast<int>(bytes.left(error.offset).count('\n')) + 1;
        throw ReportError(QStringLiteral("%1: line %2: %3").arg(path).arg(line).arg(error.errorString()));
    }
    if (!doc.isArray()) throw ReportError(QStringLiteral("%1: must hold a list of objects").arg(path));
    const QJsonArray items = doc.array();
    QStringList fields;
    for (int i = 0; i < items.size(); ++i) {
        if (!items[i].isObject()) throw ReportError(QStringLiteral("%1: item %2 is not an object").arg(path).arg(i));
        for (const QString& key : items[i].toObject().keys())
            if (!fields.contains(key)) fields << key;
    }
    std::vector<MemoryPipeline::Row> rows;
    for (const QJsonValue& item : items) {
        const QJsonObject obj = item.toObject();
        MemoryPipeline::Row row;
        for (const QString& f : fields) {
            const QJsonValue v = obj.value(f);
            if (v.isDouble())
                row.push_back(v.toDouble() == std::floor(v.toDouble()) && std::fabs(v.toDouble()) < 1e15
                                  ? QVariant(qlonglong(v.toDouble()))
                                  : QVariant(v.toDouble()));
            else if (v.isString())
                row.push_back(typedValue(v.toString()));
            else if (v.isBool())
                row.push_back(v.toBool());
            else
                row.push_back(QVariant());
        }
        rows.push_back(std::move(row));
    }
    return std::make_unique<MemoryPipeline>(fields, std::move(rows));
}

std::unique_ptr<MemoryPipeline> readTableFile(const QString& path) {
    if (path.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive)) return readCsvRows(path);
    if (path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)) return readJsonRows(path);
    throw ReportError(QStringLiteral("%1: data files must end in .csv or .json").arg(path));
}

}  // namespace norva::report
