#pragma once

class QWidget;

namespace norva::forms {

// Qt's own texts (the print dialog, the edit fields' menus, standard
// buttons) in Portuguese, from Debian's Qt translations, whatever the
// process locale.
//
// A translator is application-wide, so where it goes depends on who made the
// application:
// - the module's own programs, and the hidden application the module makes
//   when its host has none: translateQtForApplication, for good;
// - a host's application: translateQtForModuleWindows. The translator is
//   there only while one of the module's windows is the active window, and
//   the host's windows are spared the language-change notice that installing
//   or removing it sends, so none of the host's texts ever changes.
// Both return false when the translations are not installed (Qt then stays
// in English); neither ever throws.
bool translateQtForApplication();
bool translateQtForModuleWindows();
// Removes what either installed (the module's unload).
void stopTranslatingQt();

// Marks a window as the module's: its Qt texts follow the rules above.
void markModuleWindow(QWidget* window);
// Whether a widget is in one of the module's windows, or in a dialog or
// pop-up opened over one of them.
bool belongsToModuleWindow(const QWidget* widget);

}  // namespace norva::forms
