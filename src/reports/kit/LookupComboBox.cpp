#include "reports/kit/LookupComboBox.h"

namespace norva::reports::kit {

void TLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    // Queued: the click or key that closed the list is still being handled,
    // and it applies the new entry right after this returns.
    closingUp_ = true;
    QMetaObject::invokeMethod(this, &TLookupComboBox::sendCloseUp, Qt::QueuedConnection);
}

void TLookupComboBox::sendCloseUp() {
    closingUp_ = false;
    emit closeUp();
}

}  // namespace norva::reports::kit
