#include "db/FormatSettings.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>

namespace norva::db {

FormatSettings FormatSettings::fromLocale() {
    FormatSettings s;
    if (const std::lconv* lc = std::localeconv()) {
        if (lc->decimal_point && lc->decimal_point[0]) s.decimalSeparator = lc->decimal_point[0];
        if (lc->thousands_sep && lc->thousands_sep[0] && lc->thousands_sep[0] != s.decimalSeparator)
            s.thousandSeparator = lc->thousands_sep[0];
        else
            s.thousandSeparator = s.decimalSeparator == ',' ? '.' : ',';
    }
    return s;
}

FormatSettings& FormatSettings::current() {
    static FormatSettings settings = fromLocale();
    return settings;
}

void FormatSettings::resetToLocale() { current() = fromLocale(); }

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

size_t skipDigits(const std::string& s, size_t pos) {
    while (pos < s.size() && isDigit(s[pos])) ++pos;
    return pos;
}

}  // namespace

bool tryParseNumber(const std::string& text, double& out) {
    const char decimal = FormatSettings::current().decimalSeparator;
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return false;
    size_t end = text.find_last_not_of(' ') + 1;
    const std::string s = text.substr(begin, end - begin);

    // Validate the shape ourselves, then hand strtod a '.' version of it.
    size_t pos = 0;
    if (pos < s.size() && (s[pos] == '+' || s[pos] == '-')) ++pos;
    const size_t intStart = pos;
    pos = skipDigits(s, pos);
    size_t digits = pos - intStart;
    std::string canonical = s.substr(0, pos);
    if (pos < s.size() && s[pos] == decimal) {
        const size_t fracStart = ++pos;
        pos = skipDigits(s, pos);
        digits += pos - fracStart;
        canonical += '.' + s.substr(fracStart, pos - fracStart);
    }
    if (digits == 0) return false;
    if (pos < s.size() && (s[pos] == 'e' || s[pos] == 'E')) {
        size_t expPos = pos + 1;
        if (expPos < s.size() && (s[expPos] == '+' || s[expPos] == '-')) ++expPos;
        const size_t expDigits = skipDigits(s, expPos);
        if (expDigits == expPos) return false;
        canonical += s.substr(pos, expDigits - pos);
        pos = expDigits;
    }
    if (pos != s.size()) return false;
    // strtod follows LC_NUMERIC; "C" rules are guaranteed only for '.' when the
    // locale uses '.', so parse digits by hand when it does not.
    char* endPtr = nullptr;
    const char localeDecimal = std::localeconv()->decimal_point[0];
    if (localeDecimal != '.') {
        for (char& c : canonical)
            if (c == '.') c = localeDecimal;
    }
    const double value = std::strtod(canonical.c_str(), &endPtr);
    if (endPtr != canonical.c_str() + canonical.size() || !std::isfinite(value)) return false;
    out = value;
    return true;
}

std::string formatDate(DateTime value, const FormatSettings& settings) {
    int y, mo, d, h, mi, s, ms;
    value.toParts(y, mo, d, h, mi, s, ms);
    const std::string& f = settings.shortDateFormat;
    std::string out;
    char buf[16];
    for (size_t i = 0; i < f.size();) {
        const char c = char(std::tolower(static_cast<unsigned char>(f[i])));
        size_t run = 1;
        while (i + run < f.size() && std::tolower(static_cast<unsigned char>(f[i + run])) == c) ++run;
        if (c == 'd' || c == 'm') {
            std::snprintf(buf, sizeof buf, run >= 2 ? "%02d" : "%d", c == 'd' ? d : mo);
            out += buf;
        } else if (c == 'y') {
            std::snprintf(buf, sizeof buf, run >= 3 ? "%04d" : "%02d", run >= 3 ? y : y % 100);
            out += buf;
        } else if (c == '/') {
            out.append(run, settings.dateSeparator);
        } else {
            out.append(f, i, run);
        }
        i += run;
    }
    return out;
}

std::string formatDateTime(DateTime value, const FormatSettings& settings) {
    int y, mo, d, h, mi, s, ms;
    value.toParts(y, mo, d, h, mi, s, ms);
    std::string out = formatDate(value, settings);
    if (h != 0 || mi != 0 || s != 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", h, mi, s);
        out += buf;
    }
    return out;
}

std::string formatFloat(double value, const FormatSettings& settings) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15g", value);
    std::string out = buf;
    if (out == "-0") out = "0";
    const char localeDecimal = std::localeconv()->decimal_point[0];
    for (char& c : out)
        if (c == localeDecimal) c = settings.decimalSeparator;
    return out;
}

}  // namespace norva::db
