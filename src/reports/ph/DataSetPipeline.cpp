#include "reports/ph/DataSetPipeline.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include "report/ReportError.h"

namespace norva::reports::ph {

void DataSetPipeline::first()
{
    if (dataSet_.active())
        dataSet_.first();
    moved();
}

void DataSetPipeline::next()
{
    if (dataSet_.active())
        dataSet_.next();
    moved();
}

bool DataSetPipeline::eof() const
{
    return !dataSet_.active() || dataSet_.isEmpty() || dataSet_.eof();
}

int DataSetPipeline::recordCount() const
{
    return dataSet_.active() ? dataSet_.recordCount() : 0;
}

int DataSetPipeline::recNo() const
{
    return eof() ? 0 : dataSet_.recNo();
}

void DataSetPipeline::moveTo(int recNo)
{
    if (dataSet_.active())
        dataSet_.setRecNo(recNo);
    moved();
}

QStringList DataSetPipeline::fieldNames() const
{
    QStringList names;
    for (const auto& field : dataSet_.fields())
        names << QString::fromStdString(field->name());
    return names;
}

bool DataSetPipeline::hasField(const QString& name) const
{
    return dataSet_.findField(name.toStdString()) != nullptr;
}

QVariant DataSetPipeline::value(const QString& name) const
{
    const db::Field* field = dataSet_.findField(name.toStdString());
    if (!field)
        throw report::ReportError(QStringLiteral("field \"%1\" not found in \"%2\"")
                                      .arg(name, QString::fromStdString(dataSet_.name())));
    if (eof())
        return {};
    return toQVariant(field->value());
}

void DataSetPipeline::moved()
{
    if (onMove_)
        onMove_(recNo(), recordCount());
}

QVariant toQVariant(const db::Variant& value)
{
    using db::VarKind;
    switch (value.kind()) {
    case VarKind::Empty:
    case VarKind::Null:
        return {};
    case VarKind::SmallInt:
    case VarKind::Integer:
    case VarKind::Byte:
    case VarKind::Int64:
    case VarKind::ShortInt:
    case VarKind::Word:
    case VarKind::LongWord:
        return QVariant(qlonglong(value.asInt64()));
    case VarKind::Single:
    case VarKind::Double:
    case VarKind::Currency:
    case VarKind::UInt64:
        return QVariant(value.asDouble());
    case VarKind::DateTime: {
        int y, mo, d, h, mi, s, ms;
        value.asDateTime().toParts(y, mo, d, h, mi, s, ms);
        return QVariant(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
    }
    case VarKind::Boolean:
        return QVariant(value.asBoolean());
    default:
        return QVariant(QString::fromStdString(value.asString()));
    }
}

}  // namespace norva::reports::ph
