#pragma once


#include <QDate>
#include <QString>

namespace norva::forms {

// What a date typed the Brazilian way (day, month, year) stands for.
struct TypedDate {
    enum Kind {
        Empty,    // nothing but blanks: no date
        Valid,    // date holds it
        Invalid,  // not a date (letters, a day the month lacks, a wrong count of digits)
    };
    Kind kind = Empty;
    QDate date;
};

// Reads a typed date, today being the reference for what is left out:
// - with separators ("/", "-", "." or blanks): day and month of one or two
//   digits, then a year of two or four digits ("5/3/2026", "10-12-26"); a
//   missing year is today's ("10/12");
// - digits only: ddmm, ddmmyy or ddmmyyyy ("1012", "101226", "10122026");
// - a two-digit year is the year ending in those digits that lies from 50
//   years before today's year to 49 after it (in 2027: 26 is 2026, 76 is
//   2076, 77 is 1977);
// - blanks around the text are ignored. Year 0 and days a month does not
//   have (31/02, 29/02 of a common year, 00/00) are invalid.
TypedDate readTypedDate(const QString& text, const QDate& today);

int yearOfTwoDigits(int twoDigits, int currentYear);

// The date as the module shows it: dd/mm/yyyy.
QString dateText(const QDate& date);

}  // namespace norva::forms
