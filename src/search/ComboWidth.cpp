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
    // Some styles pad the text beyond the edit field they report; the size
    // the style asks for the widest item covers that.
    const QComboBox::SizeAdjustPolicy policy = combo->sizeAdjustPolicy();
    combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    const int styleWidth = combo->sizeHint().width();
    combo->setSizeAdjustPolicy(policy);
    combo->setFixedWidth(std::max({formWidth, widest + (1000 - field.width()) + 2, styleWidth}));
}

}  // namespace norva::search
