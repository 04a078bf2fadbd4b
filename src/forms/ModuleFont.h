#pragma once

class QWidget;

namespace norva::forms {

// The module's windows were drawn for "MS Sans Serif" 8 pt. Gives a window
// that font (its controls inherit it unless they name a size or weight of
// their own) and makes the name resolve to the metric-compatible face this
// platform has, so every window of the module shows one family. Controls
// added to the window later call it again.
void useModuleFont(QWidget* window);
// The name's resolution alone, for a window to call before it builds its
// controls: a font looked up before is not looked up again.
void registerModuleFont();

}  // namespace norva::forms
