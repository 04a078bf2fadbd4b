// Each marked line converts a floating value through the C library's locale.
#include <cstdio>
#include <cstdlib>
#include <string>

double readRatio(const char* text) {
    return std::strtod(text, nullptr);  // BAD
}

std::string ratioText(double ratio, int count) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d: %.2f", count, ratio);        // BAD
    std::string a = std::to_string(ratio);                           // BAD
    std::string b = std::to_string(static_cast<double>(count) / 3);  // BAD
    std::printf("%-+8.3e\n",                                         // BAD
                ratio);
    return a + b + buf + std::to_string(std::stod("1.5")) + std::to_string(atof("2"));  // BAD
}
