#include "db/DateTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace norva::db {

namespace {

constexpr int64_t kMsPerDay = 86'400'000;
// 1899-12-30 is day 0 here and day -25569 of the Unix calendar.
constexpr int64_t kUnixEpochOffset = 25569;

int64_t daysFromCivil(int year, int month, int day) {
    using namespace std::chrono;
    const sys_days d{std::chrono::year{year} / std::chrono::month{unsigned(month)} / std::chrono::day{unsigned(day)}};
    return d.time_since_epoch().count() + kUnixEpochOffset;
}

bool isRealDate(int year, int month, int day) {
    if (month < 1 || month > 12 || day < 1 || day > 31) return false;
    const std::chrono::year_month_day ymd{std::chrono::year{year} / std::chrono::month{unsigned(month)} /
                                          std::chrono::day{unsigned(day)}};
    return ymd.ok();
}

// Reads exactly [minDigits, maxDigits] decimal digits at pos.
bool readNumber(const std::string& s, size_t& pos, int minDigits, int maxDigits, int& out) {
    int digits = 0;
    out = 0;
    while (pos < s.size() && digits < maxDigits && s[pos] >= '0' && s[pos] <= '9') {
        out = out * 10 + (s[pos] - '0');
        ++pos;
        ++digits;
    }
    return digits >= minDigits;
}

bool expect(const std::string& s, size_t& pos, char c) {
    if (pos < s.size() && s[pos] == c) {
        ++pos;
        return true;
    }
    return false;
}

}  // namespace

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int millisecond) {
    const double time = ((hour * 3600.0 + minute * 60.0 + second) * 1000.0 + millisecond) / double(kMsPerDay);
    return DateTime{double(daysFromCivil(year, month, day)) + time};
}

DateTime DateTime::now() {
    using namespace std::chrono;
    const auto tp = system_clock::now();
    const std::time_t t = system_clock::to_time_t(tp);
    std::tm local{};
    localtime_r(&t, &local);
    const int ms = int(duration_cast<milliseconds>(tp.time_since_epoch()).count() % 1000);
    return fromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                     ms);
}

void DateTime::toParts(int& year, int& month, int& day, int& hour, int& minute, int& second, int& millisecond) const {
    // Round to the millisecond first so 0.5 day never reads as 11:59:59.999.
    const int64_t totalMs = std::llround(days * double(kMsPerDay));
    int64_t dayNumber = totalMs / kMsPerDay;
    int64_t msOfDay = totalMs % kMsPerDay;
    if (msOfDay < 0) {
        msOfDay += kMsPerDay;
        --dayNumber;
    }
    using namespace std::chrono;
    const year_month_day ymd{sys_days{std::chrono::days{dayNumber - kUnixEpochOffset}}};
    year = int(ymd.year());
    month = int(unsigned(ymd.month()));
    day = int(unsigned(ymd.day()));
    hour = int(msOfDay / 3'600'000);
    minute = int(msOfDay / 60'000 % 60);
    second = int(msOfDay / 1000 % 60);
    millisecond = int(msOfDay % 1000);
}

DateTime DateTime::datePart() const {
    int y, mo, d, h, mi, s, ms;
    toParts(y, mo, d, h, mi, s, ms);
    return fromParts(y, mo, d);
}

std::string DateTime::toDateText() const {
    int y, mo, d, h, mi, s, ms;
    toParts(y, mo, d, h, mi, s, ms);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d", d, mo, y);
    return buf;
}

std::string DateTime::toDateTimeText() const {
    int y, mo, d, h, mi, s, ms;
    toParts(y, mo, d, h, mi, s, ms);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", d, mo, y, h, mi, s);
    return buf;
}

bool DateTime::parseDateText(const std::string& text, DateTime& out) {
    size_t pos = 0;
    int day, month, year, hour = 0, minute = 0, second = 0;
    if (!readNumber(text, pos, 1, 2, day) || !expect(text, pos, '/') || !readNumber(text, pos, 1, 2, month) ||
        !expect(text, pos, '/') || !readNumber(text, pos, 4, 4, year))
        return false;
    if (pos < text.size()) {
        if (!expect(text, pos, ' ') || !readNumber(text, pos, 1, 2, hour) || !expect(text, pos, ':') ||
            !readNumber(text, pos, 2, 2, minute))
            return false;
        if (pos < text.size() && (!expect(text, pos, ':') || !readNumber(text, pos, 2, 2, second))) return false;
        if (pos != text.size() || hour > 23 || minute > 59 || second > 59) return false;
    }
    if (!isRealDate(year, month, day)) return false;
    out = fromParts(year, month, day, hour, minute, second);
    return true;
}

}  // namespace norva::db
