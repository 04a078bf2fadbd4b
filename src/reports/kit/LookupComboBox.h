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

    // True from the list's closing until closeUp has been sent: an entry
    // changed meanwhile came from the list, and closeUp will follow it.
    bool closingUp() const { return closingUp_; }

signals:
    // Sent once the list is closed and the entry picked in it (if any) is
    // the current one: the list hides itself before the box takes the
    // clicked or Enter'd entry, so a reader at the moment of hiding would
    // still see the line chosen before.
    void closeUp();

private:
    void sendCloseUp();

    bool closingUp_ = false;
};

}  // namespace norva::reports::kit
