#pragma once

#include <QComboBox>

namespace norva::reports::kit {

// A combo box that says when its list closes, whether or not a new entry was
// picked: the report form reads the chosen line's settings again then.
class TLookupComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;

    void hidePopup() override;

signals:
    void closeUp();
};

}  // namespace norva::reports::kit
