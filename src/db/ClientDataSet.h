#pragma once

#include <string>
#include <vector>

#include "db/DataSet.h"

namespace norva::db {

class DataSource;
class Provider;

struct LocateOptions {
    bool caseInsensitive = false;
    bool partialKey = false;  // text fields match when they start with the value
};

// An in-memory table: filled by a provider or created from field
// definitions; edited with append/edit/post/cancel/deleteRecord; sorted by
// index field names; optionally the detail of a master dataset.
class ClientDataSet : public DataSet {
public:
    ClientDataSet();
    ~ClientDataSet() override;

    const std::string& providerName() const { return providerName_; }
    void setProviderName(std::string name) { providerName_ = std::move(name); }
    Provider* provider() const { return provider_; }
    void setProvider(Provider* provider) { provider_ = provider; }

    // Definitions used by createDataSet; after a provider open they describe
    // the provider's columns.
    std::vector<FieldDef>& fieldDefs() { return fieldDefs_; }
    void addFieldDef(const std::string& name, DataType type, int size = 0, bool required = false);
    // Opens an empty table with the field definitions (closing it first).
    void createDataSet();
    // Removes every row; the table stays open.
    void emptyDataSet();
    // Runs the provider again (its source with the parameters and text it
    // has now) and adds its rows to those already held, in index order and
    // within the master range, so a table can be filled in parts. The
    // current row stays current. The columns must be the ones the table was
    // opened with, by name and type.
    void appendFromProvider();

    void append();
    void edit();
    // Throws when a required field is null; the record stays in edit.
    void post();
    void cancel();
    void deleteRecord();

    // fieldNames "A;B" with one value per name. Moves to the first matching
    // row of the visible rows and returns true; false leaves the cursor.
    bool locate(const std::string& fieldNames, const std::vector<Variant>& values, LocateOptions options = {});
    bool locate(const std::string& fieldName, const Variant& value, LocateOptions options = {}) {
        return locate(fieldName, std::vector<Variant>{value}, options);
    }

    // "A;B": rows sorted by these fields, ascending, nulls first, ties in
    // their original order. The current record stays current.
    const std::string& indexFieldNames() const { return indexFieldNames_; }
    void setIndexFieldNames(const std::string& names);

    // With a master and master fields "A;B", only rows whose first index
    // fields equal the master's current A and B are visible, and the table
    // follows the master's moves (going to its first row each time).
    void setMasterSource(DataSource* source);
    void setMasterSource(DataSet* master);
    DataSet* masterDataSet() const { return master_; }
    const std::string& masterFields() const { return masterFields_; }
    void setMasterFields(const std::string& names);

    const Variant& fieldValue(size_t fieldIndex) const override;
    void setFieldValue(size_t fieldIndex, const Variant& value) override;

protected:
    void doOpen(std::vector<FieldDef>& defs, std::vector<Row>& rows) override;
    void doClose() override;
    void beforeMove() override;
    void prepareView() override;

private:
    void resolveSortColumns();
    int compareRows(size_t a, size_t b) const;
    bool rowBefore(size_t a, size_t b) const;
    void insertSorted(size_t rowIndex);
    void applyMasterRange();
    std::vector<Variant> masterValues() const;
    void followMaster();
    void detachMaster();
    void requireBrowseRow(const char* operation) const;
    // Re-sorts and re-filters, keeping rowIndex current when it stays visible.
    void reorderKeeping(size_t rowIndex, bool hasRow);

    std::string providerName_;
    Provider* provider_ = nullptr;
    std::vector<FieldDef> fieldDefs_;
    std::string indexFieldNames_;
    std::string masterFields_;
    DataSet* master_ = nullptr;
    std::vector<int> masterListenerIds_;

    std::vector<size_t> sortColumns_;  // field indices the rows are ordered by
    size_t linkColumnCount_ = 0;       // leading sort columns matched to the master
    std::vector<size_t> sorted_;       // every row, in index order

    Row editBuffer_;
    size_t editRow_ = 0;
};

}  // namespace norva::db
