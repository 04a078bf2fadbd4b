#pragma once

class QButtonGroup;

namespace norva::forms {

// Makes a group of exclusive buttons one Tab stop, on its checked button, as
// a radio group is: Tab (and Enter, which moves as Tab does) lands on the
// chosen item, the arrow keys move among the items. Qt only does this once a
// button of the group has had the focus; before that Tab would stop on the
// first button, checked or not.
void tabToCheckedButton(QButtonGroup* group);

}  // namespace norva::forms
