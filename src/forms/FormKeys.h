#pragma once

#include <Qt>

class QWidget;

namespace norva::forms {

// What a form does with a key before the focused control sees it.
enum class EnterAction {
    PassOn,       // not ours: the control gets the key unchanged
    NextColumn,   // a data grid has the focus: select its next column, the grid still gets the key
    NextControl,  // swallow the key and move the focus to the next control in tab order
};

// Ctrl+Enter and Alt+Enter are not "Enter" for this purpose: in a memo the
// former still breaks the line, the latter belongs to the window manager.
bool isEnterKey(int key, Qt::KeyboardModifiers modifiers);

EnterAction enterAction(int key, Qt::KeyboardModifiers modifiers, const QWidget* activeControl);

// Column a grid selects on Enter: the next one, wrapping round to the first
// after the last. Empty grids stay where they are.
int nextGridColumn(int selectedColumn, int columnCount);

}  // namespace norva::forms
