#pragma once

#include <string>
#include <vector>

#include "db/DataSet.h"

namespace norva::db {

// Hands a client table the definitions and rows of a source dataset
// (normally a Query). Each request runs the source afresh.
class Provider {
public:
    explicit Provider(DataSet* source = nullptr, std::string name = {}) : source_(source), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    DataSet* dataSet() const { return source_; }
    void setDataSet(DataSet* source) { source_ = source; }

    // Reopens the source so it runs with its current params, copies its field
    // definitions (with their provider flags) and all its rows, and leaves it
    // closed again unless it was open before.
    void getData(std::vector<FieldDef>& defs, std::vector<Row>& rows);

private:
    DataSet* source_;
    std::string name_;
};

}  // namespace norva::db
