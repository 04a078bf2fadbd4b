#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace norva::test {

// The VmFlags of the mapping of this process that holds `address`, as
// /proc/self/smaps gives them ("rd wr mr mw me ac dd"), or "" when no
// mapping holds it.
inline std::string mappingFlags(const void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        unsigned long long from = 0, to = 0;
        if (std::sscanf(line.c_str(), "%llx-%llx ", &from, &to) == 2 && line.find(' ') > line.find('-')) {
            inside = at >= from && at < to;
            continue;
        }
        if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8) + " ";
    }
    return {};
}

// Whether a core dump of this process leaves out the page holding `address`
// (the mapping is marked MADV_DONTDUMP: flag "dd").
inline bool notDumped(const void* address) { return mappingFlags(address).find(" dd ") != std::string::npos; }

}  // namespace norva::test
