/*
 * Builds a bitmap file in memory, byte by byte. The entry point checks the size, writes both
 * headers through the little-endian helper, then asks the shape test for each pixel whether it
 * takes the mark colour or white.
 */
#include "hostdb/Bmp.h"

#include <stdexcept>

namespace norva::hostdb {
namespace {

// Emits the low byte first whatever the machine's byte order: 2835 in 4 bytes becomes 0x13, 0x0B,
// 0, 0.
void putLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Here y counts down from the top of the picture.
bool isMark(int x, int y, int width, int height) {
    int frame = 3;
    if (x < frame || y < frame || x >= width - frame || y >= height - frame) return true;
    int radius = height / 3;
    int cx = height / 2, cy = height / 2;
    if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius) return true;
    // For 300 by 100, bars start at x 100, y 25, 45 and 65, and end before x 292, 255 and 217.
    int barLeft = height, barRight = width - 2 * frame - 2;
    for (int bar = 0; bar < 3; ++bar) {
        int top = height / 4 + bar * height / 5;
        if (x >= barLeft && x < barRight - bar * width / 8 && y >= top && y < top + height / 10) return true;
    }
    return false;
}

}  // namespace

std::vector<uint8_t> makeLogoBmp(int width, int height, Rgb mark) {
    if (width < 16 || height < 16 || width > 4096 || height > 4096)
        throw std::invalid_argument("logo size out of range");
    // Rows are padded to a multiple of 4 bytes: width 17 gives 51, rounded to 52.
    const uint32_t rowBytes = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
    const uint32_t pixelBytes = rowBytes * static_cast<uint32_t>(height);
    const uint32_t headerBytes = 14 + 40;
    std::vector<uint8_t> out;
    out.reserve(headerBytes + pixelBytes);
    // File header.
    out.push_back('B');
    out.push_back('M');
    putLe(out, headerBytes + pixelBytes, 4);
    putLe(out, 0, 4);
    putLe(out, headerBytes, 4);
    // Info header: positive height, so rows run bottom to top.
    putLe(out, 40, 4);
    putLe(out, static_cast<uint32_t>(width), 4);
    putLe(out, static_cast<uint32_t>(height), 4);
    putLe(out, 1, 2);   // planes
    putLe(out, 24, 2);  // bits per pixel
    putLe(out, 0, 4);   // no compression
    putLe(out, pixelBytes, 4);
    putLe(out, 2835, 4);  // 72 dpi
    putLe(out, 2835, 4);
    putLe(out, 0, 4);
    putLe(out, 0, 4);
    // Channels go out blue, green, red, as the format requires.
    for (int row = height - 1; row >= 0; --row) {
        uint32_t written = 0;
        for (int x = 0; x < width; ++x, written += 3) {
            bool on = isMark(x, row, width, height);
            out.push_back(on ? mark.blue : 255);
            out.push_back(on ? mark.green : 255);
            out.push_back(on ? mark.red : 255);
        }
        for (; written < rowBytes; ++written) out.push_back(0);
    }
    return out;
}

}  // namespace norva::hostdb
