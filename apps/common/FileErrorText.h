#pragma once

#include <string>

#include "report/ReportError.h"

namespace norva::apps {

// A file the programs could not read or write, told in the plant's words
// (r10ph and norva-viewer speak to quality staff): what failed, on which
// file, and the system's reason.
std::string portugueseText(const report::FileError& e);

}  // namespace norva::apps
