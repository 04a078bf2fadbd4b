/*
 * Loads rows and reads fields at a cursor that starts on the first row after each load.
 */
#include "report/MemoryPipeline.h"

#include "report/ReportError.h"

namespace norva::report {

MemoryPipeline::MemoryPipeline(QStringList fields, std::vector<Row> rows) {
    setData(std::move(fields), std::move(rows));
}

void MemoryPipeline::setData(QStringList fields, std::vector<Row> rows) {
    fields_ = std::move(fields);
    rows_ = std::move(rows);
    index_.clear();
    // Names are folded to upper case; of "Id" and "ID" the later column wins.
    for (int i = 0; i < fields_.size(); ++i) index_.insert(fields_[i].toUpper(), i);
    pos_ = 0;
    ++generation_;
}

void MemoryPipeline::moveTo(int recNo) {
    // Record numbers start at 1. With 5 rows, 3 gives position 2, 9 gives 5 (the end), and
    // anything below 1 the first row.
    pos_ = recNo < 1 ? 0 : std::min(static_cast<size_t>(recNo - 1), rows_.size());
}

QVariant MemoryPipeline::value(const QString& name) const {
    auto it = index_.constFind(name.toUpper());
    if (it == index_.constEnd()) throw ReportError(QStringLiteral("field \"%1\" does not exist").arg(name));
    if (eof()) return {};
    const Row& row = rows_[pos_];
    const auto column = static_cast<size_t>(it.value());
    // A row shorter than the field list reads as null in its missing columns.
    return column < row.size() ? row[column] : QVariant();
}

}  // namespace norva::report
