#include "data/ConnectionText.h"

#include <strings.h>

#include "db/Secret.h"

namespace norva::data {
namespace {

bool sameName(const std::string& a, const std::string& b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

ConnectionText ConnectionText::parse(const std::string& text) {
    ConnectionText result;
    // Room for every line at once: a vector that grows moves its strings and
    // leaves the short ones' bytes behind in the memory it gives back.
    size_t lines = 1;
    for (char c : text) lines += (c == '\n' || c == '\r') ? 1 : 0;
    result.lines_.reserve(lines);
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + start, end - start);
        const auto eq = line.find('=');
        if (eq != std::string_view::npos)
            result.lines_.emplace_back(std::string(line.substr(0, eq)), std::string(line.substr(eq + 1)));
        if (end == text.size()) break;
        // CR LF ends one line, not two.
        start = end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
    }
    return result;
}

bool ConnectionText::has(const std::string& key) const {
    for (const auto& [name, value] : lines_)
        if (sameName(name, key)) return true;
    return false;
}

size_t ConnectionText::count(const std::string& key) const {
    size_t lines = 0;
    for (const auto& [name, value] : lines_) lines += sameName(name, key) ? 1 : 0;
    return lines;
}

ConnectionText::~ConnectionText() {
    for (auto& [name, value] : lines_) db::wipe(value);
}

std::string ConnectionText::value(const std::string& key) const { return std::string(view(key)); }

std::string_view ConnectionText::view(const std::string& key) const {
    for (const auto& [name, value] : lines_)
        if (sameName(name, key)) return value;
    return {};
}

}  // namespace norva::data
