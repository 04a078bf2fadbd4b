// The connection text a host hands over: any bytes must parse, and every
// value read back must be a part of the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "data/ConnectionText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto parsed = norva::data::ConnectionText::parse(text);
    for (const char* key : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY", "server name"}) {
        const std::string value = parsed.value(key);
        if (!value.empty() && text.find(value) == std::string::npos) std::abort();
        if (!value.empty() && !parsed.has(key)) std::abort();
    }
    return 0;
}
