/*
 * Presents a live dataset through the pipeline interface that reports walk. Moves and reads go
 * straight to the dataset once it is known to be active, so closing it mid-report reads as running
 * out of rows. Listeners set up in the constructor count each open and close in a generation
 * number and note when the dataset is destroyed, which the destructor checks. Field values leave
 * through toQVariant, which folds the database kinds into a few Qt types.
 */
#include "report/DataSetPipeline.h"

#include <QDateTime>

#include "report/ReportError.h"

namespace norva::report {

// The listeners capture `this`, so they must be removed before this object dies. Closing and
// reopening the dataset raises the generation by two, for example from 3 to 5.
DataSetPipeline::DataSetPipeline(db::DataSet& dataSet)
    : ds_(dataSet),
      onOpen_(ds_.addListener(db::DataSetEvent::AfterOpen, [this](db::DataSet&) { ++generation_; })),
      onClose_(ds_.addListener(db::DataSetEvent::AfterClose, [this](db::DataSet&) { ++generation_; })),
      onDestroy_(ds_.addListener(db::DataSetEvent::Destroying, [this](db::DataSet&) { dataSetGone_ = true; })) {}

DataSetPipeline::~DataSetPipeline() {
    // Once the dataset is destroyed, ds_ refers to nothing and must not be touched.
    if (dataSetGone_) return;
    for (int id : {onOpen_, onClose_, onDestroy_}) ds_.removeListener(id);
}

void DataSetPipeline::first() {
    if (ds_.active()) ds_.first();
}

void DataSetPipeline::next() {
    if (ds_.active()) ds_.next();
}

// active() is tested first, so a closed dataset is not asked about its rows.
bool DataSetPipeline::eof() const { return !ds_.active() || ds_.isEmpty() || ds_.eof(); }
int DataSetPipeline::recordCount() const { return ds_.active() ? ds_.recordCount() : 0; }
int DataSetPipeline::recNo() const { return eof() ? 0 : ds_.recNo(); }

void DataSetPipeline::moveTo(int recNo) {
    if (ds_.active()) ds_.setRecNo(recNo);
}

QStringList DataSetPipeline::fieldNames() const {
    QStringList names;
    for (const auto& f : ds_.fields()) names << QString::fromStdString(f->name());
    return names;
}

bool DataSetPipeline::hasField(const QString& name) const { return ds_.findField(name.toStdString()) != nullptr; }

// The name is checked before the row, so an unknown field throws even when there are no rows to
// read.
QVariant DataSetPipeline::value(const QString& name) const {
    const db::Field* field = ds_.findField(name.toStdString());
    if (!field)
        throw ReportError(QStringLiteral("field \"%1\" does not exist in dataset \"%2\"")
                              .arg(name, QString::fromStdString(ds_.name())));
    if (eof()) return {};
    return toQVariant(field->value());
}

QVariant toQVariant(const db::Variant& v) {
    using db::VarKind;
    switch (v.kind()) {
        case VarKind::Empty:
        case VarKind::Null:
        case VarKind::Array:
        case VarKind::Object: return {};
        case VarKind::SmallInt:
        case VarKind::Integer:
        case VarKind::Byte:
        case VarKind::Int64:
        case VarKind::ShortInt:
        case VarKind::Word:
        case VarKind::LongWord:
        // Integer kinds of whatever width become qlonglong.
        case VarKind::UInt64: return QVariant(qlonglong(v.asInt64()));
        case VarKind::Single:
        case VarKind::Double:
        case VarKind::Currency: return QVariant(v.asDouble());
        case VarKind::DateTime: {
            int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0, ms = 0;
            v.asDateTime().toParts(y, mo, d, h, mi, s, ms);
            return QVariant(QDateTime(QDate(y, mo, d), QTime(h, mi, s, ms)));
        }
        case VarKind::Boolean: return QVariant(v.asBoolean());
        case VarKind::AnsiString:
        case VarKind::UnicodeString:
        case VarKind::OleStr: return QVariant(QString::fromStdString(v.asString()));
    }
    // Reached only by a kind that has no case above.
    return {};
}

}  // namespace norva::report
