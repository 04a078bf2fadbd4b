#pragma once

#include <string>

#include "db/DateTime.h"

namespace norva::db {

// The module's number and date formats, used where a value becomes text for
// the user or a user's text becomes a number: the Brazilian plant's decimal
// comma and group full stop, and dates as "dd/mm/yyyy", which the module fixes
// at load. They are not read from the C library's locale, so the module and
// its programs answer the same whatever locale the host or the shell sets.
struct FormatSettings {
    std::string shortDateFormat = "dd/mm/yyyy";
    char dateSeparator = '/';
    char decimalSeparator = ',';
    char thousandSeparator = '.';

    // The module-wide settings; tests and the data module may change them.
    static FormatSettings& current();
    static void resetToDefaults();
};

// Strict: the whole text (blanks around it allowed) must be a number written
// with the current decimal separator: optional sign, digits, optional
// fraction, optional exponent. Thousand separators are not accepted, so a
// value typed with the other convention fails instead of changing magnitude.
bool tryParseNumber(const std::string& text, double& out);

// Dates as text with the given format ("dd/mm/yyyy", "d/m/yy", ...): the
// format's '/' becomes the date separator, other characters stay as they are.
std::string formatDate(DateTime value, const FormatSettings& settings);
// The short date, followed by " hh:nn:ss" unless the time of day is zero.
std::string formatDateTime(DateTime value, const FormatSettings& settings);
// At most 15 significant digits, no trailing zeros, the settings' decimal separator.
std::string formatFloat(double value, const FormatSettings& settings);

}  // namespace norva::db
