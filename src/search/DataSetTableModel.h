#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>
#include <QStringList>

#include "db/ClientDataSet.h"

namespace norva::search {

// A grid's view of a client table: the visible rows as the fields show them
// as text, re-read whenever the table opens, closes or posts an edit.
//
// Columns either follow the fields one by one, or form a fixed set, each
// bound to a field by name (an unbound column stays empty). One column may
// be a check box over a 0/1 field; ticking it edits that field in memory.
class DataSetTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DataSetTableModel(db::ClientDataSet& data, QObject* parent = nullptr);
    ~DataSetTableModel() override;

    // A fixed set of columns, all unbound; without it, one column per field.
    void setFixedColumns(int count);
    // Throws std::out_of_range when the column does not exist.
    void bindColumn(int column, const std::string& fieldName);
    void setColumnCaption(int column, const QString& caption);
    void setCheckColumn(int column) { checkColumn_ = column; }

    // The field a column shows; -1 when unbound or the field is missing.
    int fieldOfColumn(int column) const;
    // The text of a field in a visible row, as the field shows it.
    QString fieldText(int row, int fieldIndex) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    // The rows were read again (after an open or close).
    void reloaded();

private:
    struct Column {
        std::string fieldName;
        QString caption;
        bool captionSet = false;
    };

    void reload();
    void reloadCurrentRow();
    std::vector<QStringList> readRows();
    QStringList readCurrentRecord() const;

    db::ClientDataSet& data_;
    std::vector<int> listenerIds_;
    bool fixedColumns_ = false;
    std::vector<Column> columns_;
    int checkColumn_ = -1;
    std::vector<QStringList> rows_;
    bool reading_ = false;
};

}  // namespace norva::search
