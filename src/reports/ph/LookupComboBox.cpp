#include "reports/ph/LookupComboBox.h"

namespace norva::reports::ph {

void TLookupComboBox::hidePopup()
{
    QComboBox::hidePopup();
    emit closeUp();
}

}  // namespace norva::reports::ph
