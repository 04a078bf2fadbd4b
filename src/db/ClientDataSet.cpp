#include "db/ClientDataSet.h"

#include <algorithm>
#include <numeric>

#include "db/DataSource.h"
#include "db/DbError.h"
#include "db/Provider.h"
#include "db/TextUtil.h"
#include "db/ValueConvert.h"

namespace norva::db {

namespace {

// Alphabetical for texts (accents and letter case only break ties), by
// value otherwise.
int sortCompare(const Variant& a, const Variant& b) {
    if (!a.isText() || !b.isText()) return compareValues(a, b);
    const std::string x = a.asString(), y = b.asString();
    const std::string kx = collationKey(x), ky = collationKey(y);
    if (kx != ky) return kx < ky ? -1 : 1;
    return x == y ? 0 : (x < y ? -1 : 1);
}

}  // namespace

ClientDataSet::ClientDataSet() = default;

ClientDataSet::~ClientDataSet() { detachMaster(); }

void ClientDataSet::addFieldDef(const std::string& name, DataType type, int size, bool required) {
    FieldDef def;
    def.name = name;
    def.type = type;
    def.size = size;
    def.required = required;
    fieldDefs_.push_back(def);
}

void ClientDataSet::doOpen(std::vector<FieldDef>& defs, std::vector<Row>& rows) {
    if (!provider_)
        throw DbError(0, (name().empty() ? "ClientDataSet" : name()) + ": Missing data provider or data packet");
    provider_->getData(defs, rows);
    fieldDefs_ = defs;
}

void ClientDataSet::createDataSet() {
    close();
    rows_.clear();
    setFields(fieldDefs_);
    activate();
}

void ClientDataSet::doClose() {
    setState(DataSetState::Browse);
    editBuffer_.clear();
    sorted_.clear();
}

void ClientDataSet::emptyDataSet() {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    setState(DataSetState::Browse);
    rows_.clear();
    sorted_.clear();
    view_.clear();
    placeCursor(0);
    fire(DataSetEvent::AfterScroll);
}

void ClientDataSet::appendFromProvider() {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    if (!provider_)
        throw DbError(0, (name().empty() ? "ClientDataSet" : name()) + ": Missing data provider or data packet");
    std::vector<FieldDef> defs;
    std::vector<Row> rows;
    provider_->getData(defs, rows);
    const bool sameColumns =
        defs.size() == fields().size() &&
        std::equal(defs.begin(), defs.end(), fields().begin(), [](const FieldDef& d, const auto& f) {
            return equalsIgnoreCase(d.name, f->name()) && d.type == f->dataType();
        });
    if (!sameColumns)
        throw DbError(0, (name().empty() ? "ClientDataSet" : name()) + ": the added rows have other columns");
    beforeMove();
    const bool hasRow = !isEmpty();
    const size_t current = hasRow ? currentRowIndex() : 0;
    const size_t firstNew = rows_.size();
    rows_.insert(rows_.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // The new rows sorted among themselves, then merged: equal keys keep
    // record order, so the old rows come before the new ones.
    std::vector<size_t> added(rows_.size() - firstNew);
    std::iota(added.begin(), added.end(), firstNew);
    auto before = [this](size_t a, size_t b) { return rowBefore(a, b); };
    if (!sortColumns_.empty()) std::sort(added.begin(), added.end(), before);
    const auto middle = sorted_.insert(sorted_.end(), added.begin(), added.end());
    if (!sortColumns_.empty()) std::inplace_merge(sorted_.begin(), middle, sorted_.end(), before);
    reorderKeeping(current, hasRow);
    fire(DataSetEvent::AfterScroll);
}

// ---- ordering and the master range ----

void ClientDataSet::resolveSortColumns() {
    sortColumns_.clear();
    const auto indexNames = splitFieldNames(indexFieldNames_);
    const auto linkNames = splitFieldNames(masterFields_);
    linkColumnCount_ = master_ ? linkNames.size() : 0;
    // Without enough index fields the detail is matched on fields named as
    // the master's; they then lead the order.
    if (linkColumnCount_ > indexNames.size())
        for (const auto& n : linkNames) sortColumns_.push_back(fieldByName(n).index());
    for (const auto& n : indexNames) {
        const size_t col = fieldByName(n).index();
        if (std::find(sortColumns_.begin(), sortColumns_.end(), col) == sortColumns_.end()) sortColumns_.push_back(col);
    }
}

int ClientDataSet::compareRows(size_t a, size_t b) const {
    for (size_t col : sortColumns_)
        if (int c = sortCompare(rows_[a][col], rows_[b][col]); c != 0) return c;
    return 0;
}

bool ClientDataSet::rowBefore(size_t a, size_t b) const {
    // Equal keys keep record order, so the order is the same whether built
    // by one sort or by inserting rows one at a time.
    const int c = compareRows(a, b);
    return c < 0 || (c == 0 && a < b);
}

void ClientDataSet::prepareView() {
    resolveSortColumns();
    sorted_.resize(rows_.size());
    std::iota(sorted_.begin(), sorted_.end(), size_t{0});
    if (!sortColumns_.empty())
        std::sort(sorted_.begin(), sorted_.end(), [this](size_t a, size_t b) { return rowBefore(a, b); });
    applyMasterRange();
}

void ClientDataSet::insertSorted(size_t rowIndex) {
    auto pos = std::lower_bound(sorted_.begin(), sorted_.end(), rowIndex,
                                [this](size_t a, size_t b) { return rowBefore(a, b); });
    sorted_.insert(pos, rowIndex);
}

std::vector<Variant> ClientDataSet::masterValues() const {
    std::vector<Variant> values;
    for (const auto& n : splitFieldNames(masterFields_)) values.push_back(master_->fieldByName(n).value());
    return values;
}

void ClientDataSet::applyMasterRange() {
    if (linkColumnCount_ == 0) {
        view_ = sorted_;
        return;
    }
    view_.clear();
    if (!master_->active() || master_->isEmpty()) return;
    const std::vector<Variant> key = masterValues();
    // Rows are sorted on the link columns first, so the matches are one run.
    auto rowVsKey = [&](size_t row) {
        for (size_t i = 0; i < linkColumnCount_; ++i)
            if (int c = sortCompare(rows_[row][sortColumns_[i]], key[i]); c != 0) return c;
        return 0;
    };
    auto lo = std::partition_point(sorted_.begin(), sorted_.end(), [&](size_t r) { return rowVsKey(r) < 0; });
    auto hi = std::partition_point(lo, sorted_.end(), [&](size_t r) { return rowVsKey(r) == 0; });
    view_.assign(lo, hi);
}

void ClientDataSet::reorderKeeping(size_t rowIndex, bool hasRow) {
    applyMasterRange();
    size_t pos = 0;
    if (hasRow) {
        auto it = std::find(view_.begin(), view_.end(), rowIndex);
        if (it != view_.end()) pos = size_t(it - view_.begin());
    }
    placeCursor(pos);
}

void ClientDataSet::setIndexFieldNames(const std::string& names) {
    if (names == indexFieldNames_) return;
    if (!active()) {
        indexFieldNames_ = names;
        return;
    }
    beforeMove();
    const bool hasRow = !isEmpty();
    const size_t current = hasRow ? currentRowIndex() : 0;
    const std::string previous = indexFieldNames_;
    indexFieldNames_ = names;
    try {
        prepareView();
    } catch (...) {
        indexFieldNames_ = previous;  // an unknown field leaves the order as it was
        prepareView();
        throw;
    }
    reorderKeeping(current, hasRow);
}

void ClientDataSet::setMasterFields(const std::string& names) {
    masterFields_ = names;
    if (active()) {
        prepareView();
        placeCursor(0);
    }
}

void ClientDataSet::setMasterSource(DataSource* source) { setMasterSource(source ? source->dataSet() : nullptr); }

void ClientDataSet::setMasterSource(DataSet* master) {
    if (master == this) throw DbError(0, "A dataset cannot be its own master");
    detachMaster();
    master_ = master;
    if (master_) {
        auto follow = [this](DataSet&) { followMaster(); };
        for (auto event : {DataSetEvent::AfterOpen, DataSetEvent::AfterClose, DataSetEvent::AfterScroll,
                           DataSetEvent::AfterPost, DataSetEvent::AfterDelete})
            masterListenerIds_.push_back(master_->addListener(event, follow));
        masterListenerIds_.push_back(master_->addListener(DataSetEvent::Destroying, [this](DataSet&) {
            masterListenerIds_.clear();
            master_ = nullptr;
            followMaster();
        }));
    }
    if (active()) {
        prepareView();
        placeCursor(0);
    }
}

void ClientDataSet::detachMaster() {
    if (master_)
        for (int id : masterListenerIds_) master_->removeListener(id);
    masterListenerIds_.clear();
    master_ = nullptr;
}

void ClientDataSet::followMaster() {
    if (!active()) return;
    // A pending edit is kept, not dropped, when the master moves on.
    post();
    if (master_ == nullptr) linkColumnCount_ = 0;
    applyMasterRange();
    placeCursor(0);
    fire(DataSetEvent::AfterScroll);
}

// ---- editing ----

const Variant& ClientDataSet::fieldValue(size_t fieldIndex) const {
    if (state() == DataSetState::Edit || state() == DataSetState::Insert) return editBuffer_.at(fieldIndex);
    return DataSet::fieldValue(fieldIndex);
}

void ClientDataSet::setFieldValue(size_t fieldIndex, const Variant& value) {
    if (state() != DataSetState::Edit && state() != DataSetState::Insert)
        throw DbError(0, "Dataset not in edit or insert mode");
    editBuffer_.at(fieldIndex) = value.isEmpty() ? Variant::null() : value;
}

void ClientDataSet::requireBrowseRow(const char* operation) const {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    if (isEmpty()) throw DbError(0, std::string("Cannot ") + operation + " an empty dataset");
}

void ClientDataSet::append() {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    beforeMove();
    editBuffer_.assign(fields().size(), Variant::null());
    // A detail row belongs to the master's current row from the start.
    if (linkColumnCount_ > 0 && master_->active() && !master_->isEmpty()) {
        const auto key = masterValues();
        for (size_t i = 0; i < linkColumnCount_; ++i) {
            const Field& f = field(sortColumns_[i]);
            editBuffer_[f.index()] = convertToType(key[i], f.dataType(), f.precision(), f.scale());
        }
    }
    setState(DataSetState::Insert);
}

void ClientDataSet::edit() {
    if (state() == DataSetState::Edit || state() == DataSetState::Insert) return;
    requireBrowseRow("edit");
    editRow_ = currentRowIndex();
    editBuffer_ = rows_[editRow_];
    setState(DataSetState::Edit);
}

void ClientDataSet::post() {
    const DataSetState s = state();
    if (s != DataSetState::Edit && s != DataSetState::Insert) return;
    for (const auto& f : fields())
        if (f->required() && editBuffer_[f->index()].isNullOrEmpty())
            throw DbError(0, "Field '" + f->name() + "' must have a value");
    size_t row;
    if (s == DataSetState::Insert) {
        rows_.push_back(std::move(editBuffer_));
        row = rows_.size() - 1;
    } else {
        row = editRow_;
        rows_[row] = std::move(editBuffer_);
        std::erase(sorted_, row);
    }
    insertSorted(row);
    editBuffer_.clear();
    setState(DataSetState::Browse);
    reorderKeeping(row, true);
    fire(DataSetEvent::AfterPost);
}

void ClientDataSet::cancel() {
    if (state() == DataSetState::Edit || state() == DataSetState::Insert) {
        editBuffer_.clear();
        setState(DataSetState::Browse);
    }
}

void ClientDataSet::beforeMove() { post(); }

void ClientDataSet::deleteRecord() {
    if (state() == DataSetState::Insert) {
        cancel();
        return;
    }
    cancel();
    requireBrowseRow("delete from");
    const size_t pos = size_t(recNo() - 1);
    const size_t row = currentRowIndex();
    rows_.erase(rows_.begin() + std::ptrdiff_t(row));
    std::erase(sorted_, row);
    for (size_t& r : sorted_)
        if (r > row) --r;
    applyMasterRange();
    placeCursor(pos);
    fire(DataSetEvent::AfterDelete);
    fire(DataSetEvent::AfterScroll);
}

// ---- locate ----

namespace {

bool matches(const Variant& value, const Variant& wanted, LocateOptions options) {
    if (wanted.isNullOrEmpty() || value.isNullOrEmpty()) return wanted.isNullOrEmpty() && value.isNullOrEmpty();
    if (options.partialKey && value.isText()) {
        const std::string text = value.asString(), prefix = wanted.asString();
        if (prefix.size() > text.size()) return false;
        const std::string head = text.substr(0, prefix.size());
        return options.caseInsensitive ? foldCase(head) == foldCase(prefix) : head == prefix;
    }
    return compareValues(value, wanted, options.caseInsensitive) == 0;
}

}  // namespace

bool ClientDataSet::locate(const std::string& fieldNames, const std::vector<Variant>& values, LocateOptions options) {
    if (!active()) throw DbError(0, "Cannot perform this operation on a closed dataset");
    const auto names = splitFieldNames(fieldNames);
    if (names.size() != values.size())
        throw DbError(0, "Locate: " + std::to_string(names.size()) + " field(s) but " + std::to_string(values.size()) +
                             " value(s)");
    std::vector<size_t> cols;
    for (const auto& n : names) cols.push_back(fieldByName(n).index());
    beforeMove();
    for (size_t pos = 0; pos < view_.size(); ++pos) {
        const Row& row = rows_[view_[pos]];
        bool all = true;
        for (size_t i = 0; i < cols.size() && all; ++i) all = matches(row[cols[i]], values[i], options);
        if (!all) continue;
        placeCursor(pos);
        fire(DataSetEvent::AfterScroll);
        return true;
    }
    return false;
}

}  // namespace norva::db
