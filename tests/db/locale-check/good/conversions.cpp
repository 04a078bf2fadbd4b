// Integer formatting and the names in comments or texts are harmless:
// strtod, "%f", to_string(1.5).
#include <charconv>
#include <cstdio>
#include <string>

std::string label(int count, long long id) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d/%lld 100%%f", count, id);
    const char* hint = "use strtod(\"%.2f\") never";
    return std::string(buf) + hint + std::to_string(count) + std::to_string(id + 1);
}

double parse(const std::string& text) {
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string whole(double company) {
    return std::to_string(int(company)) + std::to_string(static_cast<long long>(company)) +
           std::to_string(std::llround(company));
}
