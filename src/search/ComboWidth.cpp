/*
 * Sizes a combo box by measuring its item texts and asking the style how much room it keeps around
 * the edit field.
 */
#include "search/ComboWidth.h"

#include <QComboBox>
#include <QStyleOptionComboBox>

#include <algorithm>

namespace norva::search {

void fitComboToItems(QComboBox* combo, int formWidth) {
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i)
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    // What the style spends around the text: frame, arrow, margins.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.rect = QRect(0, 0, 1000, combo->sizeHint().height());
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // If the edit field gets 970 of the 1000, the surroundings take 30, and a widest text of 120
    // asks for 152.
    combo->setFixedWidth(std::max(formWidth, widest + (1000 - field.width()) + 2));
}

}  // namespace norva::search
