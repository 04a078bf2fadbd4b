// The module's settings file: any content gives settings or a
// std::runtime_error naming the file, never a crash.
#include <cstdint>
#include <stdexcept>

#include "FuzzFile.h"
#include "data/ModuleSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = writeScratchFile("r10ph.settings", data, size);
    try {
        const auto settings = norva::data::ModuleSettings::load(path);
        (void)settings;
    } catch (const std::runtime_error& e) {
        if (std::string(e.what()).find(path) == std::string::npos) std::abort();
    }
    return 0;
}
