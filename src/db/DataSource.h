#pragma once

#include <string>

namespace norva::db {

class DataSet;

// A named link to a dataset, through which forms, report pipelines and
// detail tables refer to it. It does not own the dataset.
class DataSource {
public:
    explicit DataSource(std::string name = {}, DataSet* dataSet = nullptr)
        : name_(std::move(name)), dataSet_(dataSet) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    DataSet* dataSet() const { return dataSet_; }
    void setDataSet(DataSet* dataSet) { dataSet_ = dataSet; }

private:
    std::string name_;
    DataSet* dataSet_;
};

}  // namespace norva::db
