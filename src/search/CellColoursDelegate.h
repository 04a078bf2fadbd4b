#pragma once

#include <functional>

#include <QColor>
#include <QStyledItemDelegate>

namespace norva::search {

struct CellColours {
    QColor text;
    QColor background;
};

// Paints every cell in the colours a callback chooses for its row: the
// background filled first, the content drawn over it in the text colour.
class CellColoursDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using Chooser = std::function<CellColours(int row)>;
    CellColoursDelegate(Chooser chooser, QObject* parent = nullptr)
        : QStyledItemDelegate(parent), chooser_(std::move(chooser)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Chooser chooser_;
};

}  // namespace norva::search
