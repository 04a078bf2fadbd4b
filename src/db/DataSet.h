#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "db/Field.h"
#include "db/Variant.h"

namespace norva::db {

using Row = std::vector<Variant>;

enum class DataSetState { Inactive, Browse, Edit, Insert };

enum class DataSetEvent { AfterOpen, AfterClose, AfterScroll, AfterPost, AfterDelete, Destroying };

// Base of Query and ClientDataSet: fields in column order, all rows in
// memory, a cursor over the rows currently visible, and event listeners.
//
// Cursor rules: after open() and first() bof() is true; next() on the last
// row sets eof() and stays there; prior() on the first sets bof(); last()
// sets eof(). An empty dataset is at bof() and eof() at once.
class DataSet {
public:
    using Listener = std::function<void(DataSet&)>;

    DataSet();
    virtual ~DataSet();
    DataSet(const DataSet&) = delete;
    DataSet& operator=(const DataSet&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    void open();
    void close();
    bool active() const { return state_ != DataSetState::Inactive; }
    DataSetState state() const { return state_; }

    // Fields in column order.
    const std::vector<std::unique_ptr<Field>>& fields() const { return fields_; }
    Field& field(size_t index) const { return *fields_.at(index); }
    // Names compare without letter case. fieldByName throws
    // std::out_of_range("Field 'X' not found") when there is none.
    Field* findField(const std::string& name) const;
    Field& fieldByName(const std::string& name) const;

    void first();
    void next();
    void prior();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    bool isEmpty() const { return view_.empty(); }
    int recordCount() const { return int(view_.size()); }
    // 1-based position of the current row; 0 when there is none.
    int recNo() const { return view_.empty() ? 0 : int(cursor_) + 1; }
    // Moves to the 1-based row; false when out of range.
    bool setRecNo(int recNo);

    // Listeners return an id for removeListener; they run in the order added.
    int addListener(DataSetEvent event, Listener listener);
    void removeListener(int id);
    int onAfterScroll(Listener listener) { return addListener(DataSetEvent::AfterScroll, std::move(listener)); }
    int onAfterOpen(Listener listener) { return addListener(DataSetEvent::AfterOpen, std::move(listener)); }

    // The value of a field in the current record; Null when there is none.
    virtual const Variant& fieldValue(size_t fieldIndex) const;
    // Writes a field of the record being edited (ClientDataSet only).
    virtual void setFieldValue(size_t fieldIndex, const Variant& value);

    // The visible rows in cursor order (what a provider hands over).
    std::vector<Row> visibleRows() const;

protected:
    // Fill defs and rows; called by open() on a closed dataset.
    virtual void doOpen(std::vector<FieldDef>& defs, std::vector<Row>& rows) = 0;
    virtual void doClose() {}
    // Runs before the cursor moves or the dataset closes (a pending edit posts).
    virtual void beforeMove() {}

    void fire(DataSetEvent event);
    void setFields(const std::vector<FieldDef>& defs);
    void setState(DataSetState state) { state_ = state; }
    // Fills view_ from rows_ when the dataset opens; all rows in order here.
    virtual void prepareView();
    // Marks the dataset open on rows_ and the fields already set (no doOpen).
    void activate();
    // Places the cursor on a view position, or nowhere when the view is empty.
    void placeCursor(size_t viewPos);
    size_t currentRowIndex() const { return view_.at(cursor_); }
    bool hasCurrentRow() const { return active() && !view_.empty(); }

    std::vector<Row> rows_;     // every record
    std::vector<size_t> view_;  // indices of rows_ in cursor order
    size_t cursor_ = 0;         // position in view_

private:
    struct Subscription {
        int id;
        DataSetEvent event;
        Listener listener;
    };

    std::string name_;
    DataSetState state_ = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Subscription> listeners_;
    int nextListenerId_ = 1;
    bool bof_ = true;
    bool eof_ = true;
};

}  // namespace norva::db
