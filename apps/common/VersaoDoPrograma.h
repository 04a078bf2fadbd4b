#pragma once

#include <string>

namespace norva::apps {

// "r10ph 0.1 (commit 1a2b3c4d5e6f)", or without the commit when the tree was
// not built from a git checkout: what a signed statement says made it.
std::string versaoDoPrograma(const std::string& programa);

}  // namespace norva::apps
