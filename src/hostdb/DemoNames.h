#pragma once

#include <string>
#include <vector>

#include "hostdb/DemoRandom.h"

namespace norva::hostdb::demo {

struct Town {
    const char* name;
    const char* state;
};

// Invented names, put together from common Brazilian first names, surnames
// and farm names.
std::string personName(DemoRandom& random);
std::string farmName(DemoRandom& random);
const std::vector<Town>& towns();

}  // namespace norva::hostdb::demo
