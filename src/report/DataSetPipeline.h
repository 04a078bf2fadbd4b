#pragma once

#include "db/DataSet.h"
#include "report/Pipeline.h"

namespace norva::report {

// A pipeline over a dataset of the connection layer (a ClientDataSet or a
// query). It does not own the dataset and reads it live: when a handler
// closes the dataset, binds new parameters and opens it again, the
// subreport that walks this pipeline next sees the new rows. A closed
// dataset reads as an empty one.
class DataSetPipeline : public Pipeline {
public:
    explicit DataSetPipeline(db::DataSet& dataSet);
    ~DataSetPipeline() override;
    DataSetPipeline(const DataSetPipeline&) = delete;
    DataSetPipeline& operator=(const DataSetPipeline&) = delete;

    void first() override;
    void next() override;
    bool eof() const override;
    int recordCount() const override;
    int recNo() const override;
    void moveTo(int recNo) override;
    QStringList fieldNames() const override;
    bool hasField(const QString& name) const override;
    QVariant value(const QString& name) const override;
    quint64 generation() const override { return generation_; }

    db::DataSet& dataSet() const { return ds_; }

private:
    db::DataSet& ds_;
    quint64 generation_ = 0;
    int onOpen_ = 0, onClose_ = 0, onDestroy_ = 0;
    bool dataSetGone_ = false;
};

// The engine's view of a connection-layer value.
QVariant toQVariant(const db::Variant& value);

}  // namespace norva::report
