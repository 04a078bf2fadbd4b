#pragma once

#include <cstdint>
#include <vector>

namespace norva::hostdb {

struct Rgb {
    uint8_t red = 0, green = 0, blue = 0;
};

// A complete 24-bit Windows bitmap file (as the host stores company logos):
// a white field with a coloured frame, a coloured disc and three bars beside
// it, so each company's logo is recognisable in the printed report.
std::vector<uint8_t> makeLogoBmp(int width, int height, Rgb mark);

}  // namespace norva::hostdb
