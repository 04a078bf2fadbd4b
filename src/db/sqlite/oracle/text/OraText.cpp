#include "db/sqlite/oracle/text/OraText.h"

#include <algorithm>
#include <vector>

#include "db/sqlite/oracle/OraError.h"

namespace norva::db::sqlite {
namespace {

// Byte length of the UTF-8 sequence that starts with `lead`; a stray byte
// counts as one character so that no input can make us read past the end.
size_t sequenceLength(const std::string& s, size_t at) {
    unsigned char lead = static_cast<unsigned char>(s[at]);
    size_t n = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (at + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k)
        if ((static_cast<unsigned char>(s[at + k]) & 0xC0) != 0x80) return 1;
    return n;
}

std::vector<std::string> characters(const std::string& s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t n = sequenceLength(s, i);
        out.push_back(s.substr(i, n));
        i += n;
    }
    return out;
}

std::string join(const std::vector<std::string>& chars, size_t from, size_t to) {
    std::string out;
    for (size_t k = from; k < to && k < chars.size(); ++k) out += chars[k];
    return out;
}

// A byte that starts no valid sequence: mapped to nothing, kept as it is.
constexpr uint32_t kStrayByte = 0xFFFFFFFF;

uint32_t decode(const std::string& ch) {
    unsigned char b0 = static_cast<unsigned char>(ch[0]);
    if (ch.size() == 1) return b0 < 0x80 ? b0 : kStrayByte;
    uint32_t cp = b0 & (0x7F >> ch.size());
    for (size_t k = 1; k < ch.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(ch[k]) & 0x3F);
    return cp;
}

std::string encode(uint32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
    return out;
}

uint32_t toUpper(uint32_t cp) {
    if (cp >= 'a' && cp <= 'z') return cp - 32;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 32;
    if (cp == 0xFF) return 0x178;
    return cp;
}

uint32_t toLower(uint32_t cp) {
    if (cp >= 'A' && cp <= 'Z') return cp + 32;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 32;
    if (cp == 0x178) return 0xFF;
    return cp;
}

bool isLetterOrDigit(uint32_t cp) {
    return (cp >= '0' && cp <= '9') || toUpper(cp) != cp || toLower(cp) != cp || cp == 0xDF;
}

template <typename Map>
std::string mapCase(const std::string& s, Map map) {
    std::string out;
    out.reserve(s.size());
    for (const std::string& ch : characters(s)) {
        uint32_t cp = decode(ch);
        uint32_t mapped = map(cp);
        out += mapped == cp ? ch : encode(mapped);
    }
    return out;
}

// LPAD / RPAD to `length` characters, length at least 1.
std::string padTo(const std::string& s, int64_t length, const std::string& pad, bool left) {
    const std::vector<std::string> chars = characters(s);
    if (static_cast<int64_t>(chars.size()) >= length) return join(chars, 0, static_cast<size_t>(length));
    const std::vector<std::string> fill = characters(pad);
    if (fill.empty()) return left ? "" : s;
    std::string filler;
    for (int64_t k = 0; k < length - static_cast<int64_t>(chars.size()); ++k)
        filler += fill[static_cast<size_t>(k) % fill.size()];
    return left ? filler + s : s + filler;
}

}  // namespace

int64_t textLength(const std::string& s) { return static_cast<int64_t>(characters(s).size()); }

std::string cutToBytes(const std::string& s, size_t bytes) {
    if (s.size() <= bytes) return s;
    size_t end = bytes;
    // Back over continuation bytes (10xxxxxx) to the start of the character cut through.
    while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    return s.substr(0, end);
}

void requireTextFits(size_t bytes) {
    if (bytes > kMaxTextBytes) throwOra(1489, "result of string concatenation is too long");
}

std::string substrChars(const std::string& s, int64_t position, std::optional<int64_t> length) {
    const std::vector<std::string> chars = characters(s);
    const int64_t n = static_cast<int64_t>(chars.size());
    if (length && *length < 1) return "";
    int64_t start = position == 0 ? 0 : position > 0 ? position - 1 : n + position;
    if (start < 0 || start >= n) return "";
    int64_t end = length ? std::min(n, start + *length) : n;
    return join(chars, static_cast<size_t>(start), static_cast<size_t>(end));
}

int64_t instrChars(const std::string& s, const std::string& sub, int64_t position, int64_t occurrence) {
    const std::vector<std::string> hay = characters(s);
    const std::vector<std::string> needle = characters(sub);
    const int64_t n = static_cast<int64_t>(hay.size()), m = static_cast<int64_t>(needle.size());
    if (position == 0 || occurrence < 1 || m == 0 || m > n) return 0;
    auto matchesAt = [&](int64_t at) {
        for (int64_t k = 0; k < m; ++k)
            if (hay[at + k] != needle[k]) return false;
        return true;
    };
    const bool backwards = position < 0;
    int64_t at = backwards ? std::min(n + position, n - m) : position - 1;
    for (; at >= 0 && at + m <= n; at += backwards ? -1 : 1) {
        if (matchesAt(at) && --occurrence == 0) return at + 1;
    }
    return 0;
}

std::string trimChars(const std::string& s, const std::string& set, bool leading, bool trailing) {
    const std::vector<std::string> chars = characters(s);
    const std::vector<std::string> drop = characters(set);
    auto dropped = [&](const std::string& ch) {
        for (const std::string& d : drop)
            if (d == ch) return true;
        return false;
    };
    size_t from = 0, to = chars.size();
    while (leading && from < to && dropped(chars[from])) ++from;
    while (trailing && to > from && dropped(chars[to - 1])) --to;
    return join(chars, from, to);
}

std::string replaceAll(const std::string& s, const std::string& from, const std::string& to) {
    if (from.empty()) return s;
    if (to.size() > from.size()) {
        size_t hits = 0;
        for (size_t i = 0; (i = s.find(from, i)) != std::string::npos; i += from.size()) ++hits;
        requireTextFits(s.size() + hits * (to.size() - from.size()));
    }
    std::string out;
    size_t i = 0;
    for (size_t hit; (hit = s.find(from, i)) != std::string::npos; i = hit + from.size()) {
        out.append(s, i, hit - i);
        out += to;
    }
    out.append(s, i, std::string::npos);
    return out;
}

std::string padChars(const std::string& s, int64_t length, const std::string& pad, bool left) {
    if (length < 1) return "";
    // No character is shorter than a byte: past this many the result is cut anyway.
    length = std::min<int64_t>(length, static_cast<int64_t>(kMaxTextBytes));
    return cutToBytes(padTo(s, length, pad, left), kMaxTextBytes);
}

std::string upperText(const std::string& s) { return mapCase(s, toUpper); }
std::string lowerText(const std::string& s) { return mapCase(s, toLower); }

std::string initcapText(const std::string& s) {
    std::string out;
    bool wordStart = true;
    for (const std::string& ch : characters(s)) {
        uint32_t cp = decode(ch);
        uint32_t mapped = wordStart ? toUpper(cp) : toLower(cp);
        out += mapped == cp ? ch : encode(mapped);
        wordStart = !isLetterOrDigit(cp);
    }
    return out;
}

}  // namespace norva::db::sqlite
