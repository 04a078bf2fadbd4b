#pragma once

#include <QIcon>

namespace norva::forms {

// Pictures for buttons the platform's standard icons have none for, drawn
// rather than shipped: a printer (Imprime), a calendar sheet (the date
// field's button).
QIcon printerPictogram();
QIcon calendarPictogram();

}  // namespace norva::forms
