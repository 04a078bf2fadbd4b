#include "forms/FormKeys.h"

#include <QTableView>

namespace norva::forms {

bool isEnterKey(int key, Qt::KeyboardModifiers modifiers) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    return !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
}

EnterAction enterAction(int key, Qt::KeyboardModifiers modifiers, const QWidget* activeControl) {
    if (!isEnterKey(key, modifiers)) return EnterAction::PassOn;
    if (qobject_cast<const QTableView*>(activeControl)) return EnterAction::NextColumn;
    return EnterAction::NextControl;
}

int nextGridColumn(int selectedColumn, int columnCount) {
    if (columnCount <= 0) return selectedColumn;
    return selectedColumn < columnCount - 1 ? selectedColumn + 1 : 0;
}

}  // namespace norva::forms
