/*
 * Compares, folds and splits text without consulting the locale. The plain helpers change only
 * ASCII letters, while foldCase() also handles accented Latin-1 letters in their two-byte UTF-8
 * form. collationKey() builds on foldCase() and then strips the accents, so its table needs
 * upper-case letters only.
 */
#include "db/TextUtil.h"

#include <algorithm>

namespace norva::db {

namespace {

// Bytes outside a to z pass unchanged, which leaves UTF-8 sequences intact.
char upper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return upper(x) == upper(y); });
}

bool startsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreCase(text.substr(0, prefix.size()), prefix);
}

std::string toUpperAscii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

namespace {

// U+00C0..U+00FF are encoded as 0xC3 0x80..0xBF.
constexpr unsigned char kLatin1Lead = 0xC3;

// 0xB7 is the division sign. 0xBF is left out because the capital of that letter lies outside this
// block.
bool isLatin1LowerLetter(unsigned char second) { return second >= 0xA0 && second <= 0xBE && second != 0xB7; }

// The base letter of an upper-case Latin-1 letter (second byte 0x80..0x9E), or 0.
char baseLetter(unsigned char second) {
    // 0x97 is the multiplication sign, not a letter.
    static constexpr char kBase[] = "AAAAAAACEEEEIIIIDNOOOOO-OUUUUY";
    if (second < 0x80 || second > 0x9D) return 0;
    const char c = kBase[second - 0x80];
    return c == '-' ? 0 : c;
}

}  // namespace

std::string foldCase(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c == kLatin1Lead && i + 1 < text.size() && isLatin1LowerLetter(text[i + 1])) {
            out += char(c);
            // Upper and lower case lie 0x20 apart in the second byte: 0xC3 0xA7 (ç) becomes 0xC3
            // 0x87 (Ç).
            out += char(static_cast<unsigned char>(text[i + 1]) - 0x20);
            ++i;
        } else {
            out += upper(char(c));
        }
    }
    return out;
}

// Gives accented and plain spellings the same key: "ação" and "ACAO" both yield "ACAO". Characters
// without a base letter are copied byte by byte.
std::string collationKey(std::string_view text) {
    const std::string folded = foldCase(text);
    std::string out;
    out.reserve(folded.size());
    for (size_t i = 0; i < folded.size(); ++i) {
        if (static_cast<unsigned char>(folded[i]) == kLatin1Lead && i + 1 < folded.size()) {
            if (char base = baseLetter(folded[i + 1])) {
                out += base;
                ++i;
                continue;
            }
        }
        out += folded[i];
    }
    return out;
}

std::vector<std::string> splitFieldNames(std::string_view names) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= names.size()) {
        size_t end = names.find(';', start);
        if (end == std::string_view::npos) end = names.size();
        auto item = trim(names.substr(start, end - start));
        // Blank items vanish, so "ID; NAME;" gives "ID" and "NAME", and an empty text gives an
        // empty list.
        if (!item.empty()) out.emplace_back(item);
        start = end + 1;
    }
    return out;
}

}  // namespace norva::db
