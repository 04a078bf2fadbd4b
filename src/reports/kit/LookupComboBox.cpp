#include "reports/kit/LookupComboBox.h"

namespace norva::reports::kit {

void TLookupComboBox::hidePopup() {
    QComboBox::hidePopup();
    emit closeUp();
}

}  // namespace norva::reports::kit
