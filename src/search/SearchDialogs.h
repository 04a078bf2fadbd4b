#pragma once

namespace norva::search {

// The module's two search dialogs live from load to LibExit: created in this
// order (single choice, then multiple choice), hidden between uses, and
// destroyed in the same order, each reference cleared before its dialog goes.
void createSearchDialogs();
void destroySearchDialogs();

}  // namespace norva::search
