#pragma once

#include <QIcon>

namespace norva::forms {

// Pictures for buttons the platform's standard icons have none for, drawn
// rather than shipped: a printer (Imprime).
QIcon printerPictogram();

}  // namespace norva::forms
