#include "db/DataSet.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "db/DbError.h"
#include "db/TextUtil.h"

namespace norva::db {

namespace {

const Variant& nullValue() {
    static const Variant null = Variant::null();
    return null;
}

}  // namespace

DataSet::DataSet() = default;

DataSet::~DataSet() {
    // Linked datasets drop their reference to this one.
    fire(DataSetEvent::Destroying);
}

void DataSet::open() {
    if (active()) return;
    std::vector<FieldDef> defs;
    std::vector<Row> rows;
    doOpen(defs, rows);
    rows_ = std::move(rows);
    setFields(defs);
    activate();
}

void DataSet::prepareView() {
    view_.resize(rows_.size());
    std::iota(view_.begin(), view_.end(), size_t{0});
}

void DataSet::activate() {
    state_ = DataSetState::Browse;
    prepareView();
    placeCursor(0);
    fire(DataSetEvent::AfterOpen);
    fire(DataSetEvent::AfterScroll);
}

void DataSet::close() {
    if (!active()) return;
    doClose();
    state_ = DataSetState::Inactive;
    rows_.clear();
    view_.clear();
    cursor_ = 0;
    bof_ = eof_ = true;
    fire(DataSetEvent::AfterClose);
}

void DataSet::setFields(const std::vector<FieldDef>& defs) {
    // Reopening with the same columns keeps the Field objects, so callers
    // holding a Field across close/open still read the new rows.
    const bool sameColumns =
        defs.size() == fields_.size() &&
        std::equal(defs.begin(), defs.end(), fields_.begin(), [](const FieldDef& d, const auto& f) {
            return equalsIgnoreCase(d.name, f->name()) && d.type == f->dataType();
        });
    if (sameColumns) {
        for (size_t i = 0; i < defs.size(); ++i) fields_[i]->def_ = defs[i];
        return;
    }
    fields_.clear();
    for (size_t i = 0; i < defs.size(); ++i) fields_.push_back(std::make_unique<Field>(*this, i, defs[i]));
}

Field* DataSet::findField(const std::string& name) const {
    for (const auto& f : fields_)
        if (equalsIgnoreCase(f->name(), name)) return f.get();
    return nullptr;
}

Field& DataSet::fieldByName(const std::string& name) const {
    if (Field* f = findField(name)) return *f;
    std::string message = "Field '" + name + "' not found";
    if (!name_.empty()) message = name_ + ": " + message;
    throw std::out_of_range(message);
}

void DataSet::placeCursor(size_t viewPos) {
    cursor_ = view_.empty() ? 0 : std::min(viewPos, view_.size() - 1);
    bof_ = cursor_ == 0;
    eof_ = view_.empty();
}

void DataSet::first() {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    beforeMove();
    placeCursor(0);
    fire(DataSetEvent::AfterScroll);
}

void DataSet::last() {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    beforeMove();
    placeCursor(view_.empty() ? 0 : view_.size() - 1);
    eof_ = true;
    bof_ = view_.size() <= 1;
    fire(DataSetEvent::AfterScroll);
}

void DataSet::next() {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    beforeMove();
    if (view_.empty() || cursor_ + 1 >= view_.size()) {
        eof_ = true;
        return;
    }
    ++cursor_;
    bof_ = false;
    eof_ = false;
    fire(DataSetEvent::AfterScroll);
}

void DataSet::prior() {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    beforeMove();
    if (view_.empty() || cursor_ == 0) {
        bof_ = true;
        return;
    }
    --cursor_;
    bof_ = false;
    eof_ = false;
    fire(DataSetEvent::AfterScroll);
}

bool DataSet::setRecNo(int recNo) {
    if (!active() || recNo < 1 || size_t(recNo) > view_.size()) return false;
    beforeMove();
    placeCursor(size_t(recNo - 1));
    fire(DataSetEvent::AfterScroll);
    return true;
}

int DataSet::addListener(DataSetEvent event, Listener listener) {
    const int id = nextListenerId_++;
    listeners_.push_back({id, event, std::move(listener)});
    return id;
}

void DataSet::removeListener(int id) {
    std::erase_if(listeners_, [id](const Subscription& s) { return s.id == id; });
}

void DataSet::fire(DataSetEvent event) {
    // A listener may add or remove listeners; walk a snapshot of the ids.
    std::vector<int> ids;
    for (const auto& s : listeners_)
        if (s.event == event) ids.push_back(s.id);
    for (int id : ids) {
        auto it =
            std::find_if(listeners_.begin(), listeners_.end(), [id](const Subscription& s) { return s.id == id; });
        if (it == listeners_.end()) continue;
        Listener listener = it->listener;
        listener(*this);
    }
}

const Variant& DataSet::fieldValue(size_t fieldIndex) const {
    if (!hasCurrentRow()) return nullValue();
    const Row& row = rows_[view_[cursor_]];
    return fieldIndex < row.size() ? row[fieldIndex] : nullValue();
}

void DataSet::setFieldValue(size_t, const Variant&) { throw DbError(0, "Dataset not in edit or insert mode"); }

std::vector<Row> DataSet::visibleRows() const {
    std::vector<Row> out;
    out.reserve(view_.size());
    for (size_t i : view_) out.push_back(rows_[i]);
    return out;
}

}  // namespace norva::db
