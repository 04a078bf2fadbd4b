#pragma once

#include <cstdint>
#include <string>

namespace norva::db {

// A point in time as days since 1899-12-30 00:00 (the fraction is the time of
// day). The host and the report reason about clock differences in days
// ("0.125 day is three hours"), so we keep that representation end to end.
struct DateTime {
    double days = 0.0;

    static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                              int millisecond = 0);
    // Local wall clock of this machine.
    static DateTime now();

    void toParts(int& year, int& month, int& day, int& hour, int& minute, int& second, int& millisecond) const;
    DateTime datePart() const;

    // "dd/mm/yyyy", the module's short date format.
    std::string toDateText() const;
    // "dd/mm/yyyy hh:mm:ss".
    std::string toDateTimeText() const;
    // Reads "dd/mm/yyyy" (optionally followed by " hh:mm[:ss]"); false when malformed
    // or not a real calendar date.
    static bool parseDateText(const std::string& text, DateTime& out);

    friend bool operator==(DateTime a, DateTime b) { return a.days == b.days; }
    friend bool operator<(DateTime a, DateTime b) { return a.days < b.days; }
};

}  // namespace norva::db
