#pragma once

#include <string>

namespace norva::test {

// Statements of a given shape for the stand-in's limits: `piece` n times
// with `between` in between, or n levels of `open` ... `close` around `inner`.
inline std::string repeated(const std::string& piece, int n, const std::string& between) {
    std::string out;
    for (int k = 0; k < n; ++k) out += (k ? between : "") + piece;
    return out;
}

inline std::string nested(const std::string& open, int n, const std::string& inner, const std::string& close) {
    std::string out;
    for (int k = 0; k < n; ++k) out += open;
    out += inner;
    for (int k = 0; k < n; ++k) out += close;
    return out;
}

}  // namespace norva::test
