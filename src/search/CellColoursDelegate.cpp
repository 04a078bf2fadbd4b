#include "search/CellColoursDelegate.h"

#include <QPainter>

namespace norva::search {

void CellColoursDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const CellColours colours = chooser_(index.row());
    QStyleOptionViewItem cell = option;
    initStyleOption(&cell, index);
    painter->fillRect(cell.rect, colours.background);
    // The chooser already decided how the focused row looks; the style's own
    // selection highlight would paint over it.
    cell.state &= ~QStyle::State_Selected;
    cell.backgroundBrush = colours.background;
    // A check box keeps its own box and tick colours: in the row's text
    // colour a white tick on the highlighted row would vanish in the box.
    if (!(index.flags() & Qt::ItemIsUserCheckable)) {
        cell.palette.setColor(QPalette::Text, colours.text);
        cell.palette.setColor(QPalette::HighlightedText, colours.text);
    }
    QStyledItemDelegate::paint(painter, cell, index);
}

}  // namespace norva::search
