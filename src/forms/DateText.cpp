#include "forms/DateText.h"

#include <QRegularExpression>
#include <QStringList>

namespace norva::forms {

namespace {

TypedDate invalid() { return {TypedDate::Invalid, QDate()}; }

// Day, month and year as typed (a year of 0 digits means today's).
TypedDate fromParts(const QString& day, const QString& month, const QString& year, const QDate& today) {
    if (day.isEmpty() || day.size() > 2 || month.isEmpty() || month.size() > 2) return invalid();
    int y = today.year();
    if (year.size() == 2)
        y = yearOfTwoDigits(year.toInt(), today.year());
    else if (year.size() == 4)
        y = year.toInt();
    else if (!year.isEmpty())
        return invalid();
    if (y < 1) return invalid();
    const QDate date(y, month.toInt(), day.toInt());
    if (!date.isValid()) return invalid();
    return {TypedDate::Valid, date};
}

bool onlyDigits(const QString& text) {
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return !text.isEmpty();
}

}  // namespace

int yearOfTwoDigits(int twoDigits, int currentYear) {
    const int lowest = currentYear - 50;
    int year = lowest - lowest % 100 + twoDigits;
    if (year < lowest) year += 100;
    return year;
}

TypedDate readTypedDate(const QString& text, const QDate& today) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) return {TypedDate::Empty, QDate()};
    if (onlyDigits(typed)) {
        switch (typed.size()) {
            case 4: return fromParts(typed.mid(0, 2), typed.mid(2, 2), QString(), today);
            case 6:
            case 8: return fromParts(typed.mid(0, 2), typed.mid(2, 2), typed.mid(4), today);
            default: return invalid();
        }
    }
    static const QRegularExpression separator(QStringLiteral("\\s*[/.\\-]\\s*|\\s+"));
    const QStringList parts = typed.split(separator);
    if (parts.size() < 2 || parts.size() > 3) return invalid();
    for (const QString& part : parts)
        if (!onlyDigits(part)) return invalid();
    return fromParts(parts[0], parts[1], parts.size() == 3 ? parts[2] : QString(), today);
}

QString dateText(const QDate& date) { return date.toString(QStringLiteral("dd/MM/yyyy")); }

}  // namespace norva::forms
