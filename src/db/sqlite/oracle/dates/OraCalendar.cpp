#include "db/sqlite/oracle/dates/OraCalendar.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace norva::db::sqlite {
namespace {

namespace chr = std::chrono;
// 1899-12-30, day zero of the storage convention, counted from 1970-01-01.
constexpr long long kEpochShiftDays = -25569;

long long floorDiv(long long a, long long b) {
    long long q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    static const int lengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && isLeapYear(year)) return 29;
    return lengths[(month - 1) % 12];
}

DateParts splitDays(double days) {
    const long long seconds = static_cast<long long>(std::floor(days * 86400.0 + 0.5));
    const long long day = floorDiv(seconds, 86400);
    long long inDay = seconds - day * 86400;
    const chr::year_month_day ymd{chr::sys_days{chr::days{day + kEpochShiftDays}}};
    DateParts p;
    p.year = static_cast<int>(ymd.year());
    p.month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    p.day = static_cast<int>(static_cast<unsigned>(ymd.day()));
    p.hour = static_cast<int>(inDay / 3600);
    p.minute = static_cast<int>(inDay / 60 % 60);
    p.second = static_cast<int>(inDay % 60);
    return p;
}

double joinDays(const DateParts& p) {
    const chr::year_month_day ymd{chr::year{p.year}, chr::month{static_cast<unsigned>(p.month)},
                                  chr::day{static_cast<unsigned>(p.day)}};
    const long long day = chr::sys_days{ymd}.time_since_epoch().count() - kEpochShiftDays;
    return static_cast<double>(day) + (p.hour * 3600 + p.minute * 60 + p.second) / 86400.0;
}

int dayOfWeek(double days) {
    // Day zero (1899-12-30) was a Saturday.
    const long long day = floorDiv(static_cast<long long>(std::floor(days * 86400.0 + 0.5)), 86400);
    long long w = (day + 6) % 7;
    if (w < 0) w += 7;
    return static_cast<int>(w) + 1;
}

int dayOfYear(const DateParts& p) {
    DateParts first = p;
    first.month = 1;
    first.day = 1;
    first.hour = first.minute = first.second = 0;
    DateParts same = p;
    same.hour = same.minute = same.second = 0;
    return static_cast<int>(joinDays(same) - joinDays(first)) + 1;
}

double localNowDays() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    DateParts p;
    p.year = local.tm_year + 1900;
    p.month = local.tm_mon + 1;
    p.day = local.tm_mday;
    p.hour = local.tm_hour;
    p.minute = local.tm_min;
    p.second = local.tm_sec;
    return joinDays(p);
}

}  // namespace norva::db::sqlite
