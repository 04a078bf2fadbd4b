#pragma once

namespace norva::db::sqlite {

// A DATE value's fields. Oracle's DATE holds whole seconds; values are REAL
// days since 1899-12-30 in storage, read to the nearest second.
struct DateParts {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

DateParts splitDays(double days);
double joinDays(const DateParts& parts);
bool isLeapYear(int year);
int daysInMonth(int year, int month);
// 1 = Sunday ... 7 = Saturday.
int dayOfWeek(double days);
int dayOfYear(const DateParts& parts);
// This machine's local wall clock, to the second.
double localNowDays();

}  // namespace norva::db::sqlite
