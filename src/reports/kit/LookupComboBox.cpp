#include "reports/kit/LookupComboBox.h"

namespace norva::reports::kit {

void TLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    // Queued: the click or key that closed the list is still being handled,
    // and it applies the new entry right after this returns.
    QMetaObject::invokeMethod(this, &TLookupComboBox::closeUp, Qt::QueuedConnection);
}

}  // namespace norva::reports::kit
