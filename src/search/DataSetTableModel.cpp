/*
 * Shows the records of a ClientDataSet to a Qt view from a text copy of its rows. The model
 * listens to the data set: opening or closing it makes reload read everything again, and a post
 * refreshes the current row. The columns follow the fields of the result by default, while
 * setFixedColumns keeps a set number of them, bound to fields by name. An edit goes the other way,
 * from a check box through setData into the data set, and comes back through the post event.
 */
#include "search/DataSetTableModel.h"

#include <stdexcept>

#include "forms/MessageBox.h"

namespace norva::search {

DataSetTableModel::DataSetTableModel(db::ClientDataSet& data, QObject* parent)
    : QAbstractTableModel(parent), data_(data) {
    listenerIds_.push_back(data_.addListener(db::DataSetEvent::AfterOpen, [this](db::DataSet&) { reload(); }));
    listenerIds_.push_back(data_.addListener(db::DataSetEvent::AfterClose, [this](db::DataSet&) { reload(); }));
    listenerIds_.push_back(
        data_.addListener(db::DataSetEvent::AfterPost, [this](db::DataSet&) { reloadCurrentRow(); }));
}

DataSetTableModel::~DataSetTableModel() {
    // The listeners capture this, so they have to go before the model does; data_ is a reference
    // and must still exist here.
    for (int id : listenerIds_) data_.removeListener(id);
}

void DataSetTableModel::setFixedColumns(int count) {
    beginResetModel();
    fixedColumns_ = true;
    columns_.assign(size_t(count), Column{});
    endResetModel();
}

void DataSetTableModel::bindColumn(int column, const std::string& fieldName) {
    if (column < 0 || size_t(column) >= columns_.size())
        throw std::out_of_range("Column index out of range: " + std::to_string(column));
    // Rows are stored with the text of their fields, not by column, so a new binding needs no
    // second reading, just a repaint.
    columns_[size_t(column)].fieldName = fieldName;
    emit headerDataChanged(Qt::Horizontal, column, column);
    if (!rows_.empty()) emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void DataSetTableModel::setColumnCaption(int column, const QString& caption) {
    Column& c = columns_.at(size_t(column));
    c.caption = caption;
    c.captionSet = true;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

// Gives -1 when the data is closed or the column has no matching field; fieldText turns that into
// an empty text.
int DataSetTableModel::fieldOfColumn(int column) const {
    if (column < 0 || size_t(column) >= columns_.size() || !data_.active()) return -1;
    if (!fixedColumns_) return size_t(column) < data_.fields().size() ? column : -1;
    const db::Field* field = data_.findField(columns_[size_t(column)].fieldName);
    return field ? int(field->index()) : -1;
}

QString DataSetTableModel::fieldText(int row, int fieldIndex) const {
    if (row < 0 || size_t(row) >= rows_.size()) return {};
    const QStringList& texts = rows_[size_t(row)];
    return fieldIndex >= 0 && fieldIndex < texts.size() ? texts[fieldIndex] : QString();
}

int DataSetTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int DataSetTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant DataSetTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) return {};
    const QString text = fieldText(index.row(), fieldOfColumn(index.column()));
    if (index.column() == checkColumn_) {
        if (role == Qt::CheckStateRole) return text == QLatin1String("1") ? Qt::Checked : Qt::Unchecked;
        return {};
    }
    if (role == Qt::DisplayRole) return text;
    return {};
}

bool DataSetTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    const int field = fieldOfColumn(index.column());
    if (!index.isValid() || index.column() != checkColumn_ || role != Qt::CheckStateRole || field < 0) return false;
    const bool checked = value.toInt() == Qt::Checked;
    // Qt's event loop must not see an error; a refused edit is shown instead.
    return forms::runHandler([&] {
        // The post reaches reloadCurrentRow, which finds the row through recNo and emits
        // dataChanged. The old record is therefore restored after the post, not before.
        const int keep = data_.recNo();
        data_.setRecNo(index.row() + 1);
        data_.edit();
        data_.field(size_t(field)).setValue(db::Variant::fromInteger(checked ? 1 : 0));
        data_.post();
        data_.setRecNo(keep);
    });
}

Qt::ItemFlags DataSetTableModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.isValid() && index.column() == checkColumn_) flags |= Qt::ItemIsUserCheckable;
    return flags;
}

QVariant DataSetTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || size_t(section) >= columns_.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    const Column& c = columns_[size_t(section)];
    // captionSet lets an empty caption count as a choice, so a header can be blank instead of
    // showing the field name.
    return c.captionSet ? c.caption : QString::fromStdString(c.fieldName);
}

void DataSetTableModel::reload() {
    if (reading_) return;
    // The rows are read before the view is told of a change, so the old rows stay in place until
    // the new ones are complete.
    std::vector<QStringList> fresh = readRows();
    if (!fixedColumns_) {
        beginResetModel();
        columns_.clear();
        if (data_.active())
            for (const auto& field : data_.fields()) columns_.push_back(Column{field->name(), {}, false});
        rows_ = std::move(fresh);
        endResetModel();
    } else {
        // Rows only: a reset would also forget which columns the grid hides.
        if (!rows_.empty()) {
            // Qt's row ranges include both ends: five rows are 0 to 4. With no rows the end would
            // be -1, hence the two empty checks.
            beginRemoveRows({}, 0, rowCount() - 1);
            rows_.clear();
            endRemoveRows();
        }
        if (!fresh.empty()) {
            beginInsertRows({}, 0, int(fresh.size()) - 1);
            rows_ = std::move(fresh);
            endInsertRows();
        }
        if (!columns_.empty()) emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
    }
    emit reloaded();
}

void DataSetTableModel::reloadCurrentRow() {
    const int row = data_.recNo() - 1;
    if (reading_ || row < 0 || size_t(row) >= rows_.size()) return;
    rows_[size_t(row)] = readCurrentRecord();
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

std::vector<QStringList> DataSetTableModel::readRows() {
    std::vector<QStringList> rows;
    if (!data_.active()) return rows;
    // While reading_ is set, reload and reloadCurrentRow return without touching the rows; the
    // destructor clears it also when reading throws.
    struct Reading {
        bool& flag;
        explicit Reading(bool& f) : flag(f) { flag = true; }
        ~Reading() { flag = false; }
    } reading(reading_);
    const int keep = data_.recNo();
    for (data_.first(); !data_.eof(); data_.next()) rows.push_back(readCurrentRecord());
    if (keep > 0) data_.setRecNo(keep);
    return rows;
}

QStringList DataSetTableModel::readCurrentRecord() const {
    QStringList texts;
    // One text per field in field order, which lets fieldText use a field's index directly.
    for (const auto& field : data_.fields()) texts << QString::fromStdString(field->asString());
    return texts;
}

}  // namespace norva::search
