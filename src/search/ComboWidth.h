#pragma once

class QComboBox;

namespace norva::search {

// Gives a drop-down list the width its longest item needs in its own font and
// style, never less than the width the form asks for.
void fitComboToItems(QComboBox* combo, int formWidth);

}  // namespace norva::search
