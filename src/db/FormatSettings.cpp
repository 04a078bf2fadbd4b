/*
 * Turns dates and numbers into user-facing text and user text into numbers, under one shared set
 * of separators and formats. The formatters take their settings as an argument, while
 * tryParseNumber reads the shared ones. Number work is done with a '.' by the NumberText
 * functions, and the decimal separator is swapped in or out around them.
 */
#include "db/FormatSettings.h"

#include <cctype>
#include <cstdio>

#include "db/NumberText.h"

namespace norva::db {

FormatSettings& FormatSettings::current() {
    static FormatSettings settings;
    return settings;
}

// Assigns in place, so references obtained earlier from current() stay valid and see the defaults.
void FormatSettings::resetToDefaults() { current() = FormatSettings{}; }

bool tryParseNumber(const std::string& text, double& out) {
    const char decimal = FormatSettings::current().decimalSeparator;
    const size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) return false;
    const size_t end = text.find_last_not_of(' ') + 1;
    // Only the settings' separator marks the fraction: a '.' under a decimal
    // comma is refused rather than read as a group mark or a point.
    std::string canonical = text.substr(begin, end - begin);
    // The separator is tested before '.', so a '.' passes when it is itself the separator. With a
    // comma, "12,5" becomes "12.5" and "1.234,5" is refused.
    for (char& c : canonical) {
        if (c == decimal)
            c = '.';
        else if (c == '.')
            return false;
    }
    double value = 0;
    // Overflow also counts as failure, and out keeps its old value.
    if (parseDecimalPoint(canonical, value) != ParsedNumber::Ok) return false;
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
        // Consecutive equal letters form one run whose length picks the padding: for 5 March 2024,
        // "d/m/yy" gives 5/3/24 and "dd/mm/yyyy" gives 05/03/2024.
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
    // Milliseconds are not looked at, so half a second past midnight still prints as a bare date.
    if (h != 0 || mi != 0 || s != 0) {
        char buf[16];
        std::snprintf(buf, sizeof buf, " %02d:%02d:%02d", h, mi, s);
        out += buf;
    }
    return out;
}

std::string formatFloat(double value, const FormatSettings& settings) {
    std::string out = formatGeneral(value, 15);
    // Negative zero would otherwise show its sign.
    if (out == "-0") out = "0";
    for (char& c : out)
        if (c == '.') c = settings.decimalSeparator;
    return out;
}

}  // namespace norva::db
