#include "SqlScript.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return s.substr(b, e - b);
}

std::string upperFirstWord(const std::string& s) {
    std::string word;
    for (char c : trim(s)) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return word;
}

}  // namespace

bool SqlScript::isBlock() const {
    const std::string w = upperFirstWord(buffer_);
    return w == "BEGIN" || w == "DECLARE";
}

bool SqlScript::addLine(const std::string& rawLine) {
    std::string line = rawLine;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (trim(line) == "/") {
        ready_ = trim(buffer_);
        buffer_.clear();
        return !ready_.empty();
    }
    if (buffer_.empty() && trim(line).empty()) return false;
    buffer_ += line + "\n";
    const std::string t = trim(buffer_);
    if (t.empty() || t.back() != ';') return false;
    if (isBlock()) {
        std::string upper = t;
        std::transform(upper.begin(), upper.end(), upper.begin(), ::toupper);
        // A block is complete at its last END; (nested BEGINs are rare here).
        if (upper.size() < 4 || upper.rfind("END") == std::string::npos) return false;
        const std::string tail = trim(upper.substr(upper.rfind("END")));
        if (tail != "END;") return false;
        ready_ = t;
    } else {
        ready_ = trim(t.substr(0, t.size() - 1));
    }
    buffer_.clear();
    return true;
}

std::string SqlScript::take() {
    std::string s;
    s.swap(ready_);
    return s;
}

bool SqlScript::pending() const { return !trim(buffer_).empty(); }

std::string SqlScript::rest() {
    std::string t = trim(buffer_);
    buffer_.clear();
    if (!isBlock() && !t.empty() && t.back() == ';') t = trim(t.substr(0, t.size() - 1));
    return t;
}

std::vector<std::string> SqlScript::split(const std::string& text) {
    SqlScript script;
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        if (script.addLine(line)) out.push_back(script.take());
    if (script.pending()) {
        // Text without a closing ";" is a statement too (as -e gives it).
        SqlScript tail;
        tail.buffer_ = script.buffer_;
        const std::string r = tail.rest();
        if (!r.empty()) out.push_back(r);
    }
    return out;
}
