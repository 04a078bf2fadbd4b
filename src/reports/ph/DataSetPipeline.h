#pragma once

#include <functional>

#include "db/DataSet.h"
#include "report/Pipeline.h"

namespace norva::reports::ph {

// The report engine's view of one of the form's in-memory tables: the engine
// walks the table's own cursor, so a detail table linked to it follows each
// move, as the band handlers expect.
class DataSetPipeline : public report::Pipeline {
public:
    explicit DataSetPipeline(db::DataSet& dataSet) : dataSet_(dataSet) {}

    // Called after every move with the new position and the row count; the
    // command line shows its progress from the chamber openings' moves.
    void setOnMove(std::function<void(int recNo, int count)> onMove) { onMove_ = std::move(onMove); }

    void first() override;
    void next() override;
    bool eof() const override;
    int recordCount() const override;
    int recNo() const override;
    void moveTo(int recNo) override;
    QStringList fieldNames() const override;
    bool hasField(const QString& name) const override;
    QVariant value(const QString& name) const override;

private:
    void moved();

    db::DataSet& dataSet_;
    std::function<void(int, int)> onMove_;
};

// A field's value as the engine reads it: numbers as double or qlonglong,
// date-times as QDateTime, texts as QString, null as an invalid QVariant.
QVariant toQVariant(const db::Variant& value);

}  // namespace norva::reports::ph
