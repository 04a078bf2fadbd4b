/*
 * Turns field values, numbers and dates into report text according to picture strings. formatValue
 * picks the route by the variant's type: numbers go to formatNumber, dates to formatDateTime, and
 * other types keep their own text. formatNumber splits the picture into sections, chooses one by
 * sign and rounded size, and has parsePicture reduce it to digit counts that applyPicture fills.
 * The date pictures are read directly in one pass. Nothing is kept between calls; separators and
 * the default date come from the settings passed in.
 */
#include "report/DisplayFormat.h"

#include <cmath>

#include <QStringList>

namespace norva::report {

namespace {

// The sections of a number picture, honouring quoted literals.
QStringList splitSections(const QString& format) {
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : format) {
        // Only the character that opened a literal closes it, so a semicolon or the other quote
        // inside it is plain text. The quotes are kept because parsePicture must still see them to
        // skip placeholders inside literals.
        if (!quote.isNull()) {
            current += c;
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            current += c;
        } else if (c == QLatin1Char(';')) {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // The last piece is added even when empty, so the list has at least one entry and formatNumber
    // can read sections[0] unchecked.
    sections << current;
    return sections;
}

// One section in parsed form. minInteger pads with zeros on the left; decimals are rounded to
// maxDecimals and then trimmed of zeros down to minDecimals.
struct Picture {
    QString prefix, suffix;
    int minInteger = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool thousands = false;
};

bool isPlaceholder(QChar c) {
    return c == QLatin1Char('0') || c == QLatin1Char('#') || c == QLatin1Char('.') || c == QLatin1Char(',');
}

QString unquote(const QString& s) {
    QString out;
    for (QChar c : s)
        if (c != QLatin1Char('"') && c != QLatin1Char('\'')) out += c;
    return out;
}

// Finds the first and last placeholder outside quotes; what lies before and after them becomes
// prefix and suffix.
Picture parsePicture(const QString& section) {
    Picture p;
    int first = -1, last = -1;
    QChar quote;
    for (int i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            continue;
        }
        if (isPlaceholder(c)) {
            if (first < 0) first = i;
            last = i;
        }
    }
    // A section without placeholders is pure text. As a zero section, "-" prints just "-", because
    // applyPicture drops the lone 0 when minInteger is 0.
    if (first < 0) {
        p.prefix = unquote(section);
        return p;
    }
    p.prefix = unquote(section.left(first));
    p.suffix = unquote(section.mid(last + 1));
    // "#,0.00" gives thousands, minInteger 1 and two decimals as both minimum and maximum; "0.0#"
    // gives minDecimals 1 and maxDecimals 2. A '#' before the point adds nothing, since
    // significant integer digits are printed anyway.
    bool afterPoint = false;
    for (int i = first; i <= last; ++i) {
        const QChar c = section[i];
        if (c == QLatin1Char('.'))
            afterPoint = true;
        else if (c == QLatin1Char(',') && !afterPoint)
            p.thousands = true;
        else if (c == QLatin1Char('0'))
            afterPoint ? (++p.minDecimals, ++p.maxDecimals) : ++p.minInteger;
        else if (c == QLatin1Char('#') && afterPoint)
            ++p.maxDecimals;
    }
    return p;
}

// Puts a separator wherever the count of digits still to come is a multiple of three: "1234567"
// gets one before the 2 and one before the 5.
QString groupThousands(const QString& digits, QChar separator) {
    QString out;
    const int n = digits.size();
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0) out += separator;
        out += digits[i];
    }
    return out;
}

// Expects a value without sign; formatNumber or the section's own text supplies the minus. With
// "#,0.00" and the default separators, 1234.5 becomes "1234.50" and then "1.234,50".
QString applyPicture(double magnitude, const Picture& p, const FormatSettings& s) {
    QString fixed = QString::number(magnitude, 'f', p.maxDecimals);
    QString integer = fixed.section(QLatin1Char('.'), 0, 0);
    QString decimals = p.maxDecimals > 0 ? fixed.section(QLatin1Char('.'), 1, 1) : QString();
    while (decimals.size() > p.minDecimals && decimals.endsWith(QLatin1Char('0'))) decimals.chop(1);
    // Without a '0' before the point a lone zero is dropped, so 0.5 under "#.00" prints ",50".
    if (integer == QLatin1String("0") && p.minInteger == 0) integer.clear();
    while (integer.size() < p.minInteger) integer.prepend(QLatin1Char('0'));
    // Grouping comes after the padding so that padded zeros are grouped too: 7 under "0,000"
    // prints "0.007".
    if (p.thousands) integer = groupThousands(integer, s.thousandSeparator);
    QString out = integer;
    if (!decimals.isEmpty()) out += s.decimalSeparator + decimals;
    return p.prefix + out + p.suffix;
}

QString plainNumber(double value, const FormatSettings& s) {
    // Fifteen significant digits hide binary noise, so 0.1 + 0.2 prints as 0,3. Values that would
    // come out with an exponent are printed again with six decimals: 0.00001 gives "0,000010".
    QString text = QString::number(value, 'g', 15);
    if (text.contains(QLatin1Char('e'))) text = QString::number(value, 'f', 6);
    text.replace(QLatin1Char('.'), s.decimalSeparator);
    return text;
}

QString twoDigits(int v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }

}  // namespace

QString formatNumber(double value, const QString& format, const FormatSettings& settings) {
    if (format.isEmpty()) return plainNumber(value, settings);
    const QStringList sections = splitSections(format);
    const bool negative = value < 0;
    const Picture positive = parsePicture(sections[0]);
    const double magnitude = std::fabs(value);
    // Rounded to the shown decimals, a tiny number is zero and takes the
    // zero section (and no minus sign).
    const double scale = std::pow(10.0, positive.maxDecimals);
    // The positive section's decimals decide what counts as zero, whichever section is printed:
    // with two decimals -0.004 is zero, -0.006 is not.
    const bool zero = std::round(magnitude * scale) == 0.0;
    if (zero && sections.size() > 2 && !sections[2].isEmpty())
        return applyPicture(0.0, parsePicture(sections[2]), settings);
    if (negative && !zero) {
        // A negative section gets the magnitude and must bring its own sign, so "0.00;(0.00)"
        // prints -5 as "(5,00)". Where it is absent or empty, the minus goes in front of the
        // positive picture, prefix included.
        if (sections.size() > 1 && !sections[1].isEmpty())
            return applyPicture(magnitude, parsePicture(sections[1]), settings);
        return QLatin1Char('-') + applyPicture(magnitude, positive, settings);
    }
    return applyPicture(magnitude, positive, settings);
}

QString formatDateTime(const QDateTime& value, const QString& format) {
    const QDate d = value.date();
    const QTime t = value.time();
    QString out;
    // Tells minutes from months for 'm'. Literal characters and seconds leave it set and other
    // fields clear it, so in "dd/mm/yyyy hh:mm" the first mm is the month and the second the
    // minutes.
    bool lastWasHour = false;
    int i = 0;
    // Length of the run of one letter at the current position, ignoring case; the whole run is one
    // field, and i moves past it at the end of the loop.
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c) ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i].toLower();
        const int n = (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') ? run(c) : 0;
        if (n == 0) {
            out += format[i++];
            continue;
        }
        if (c == 'd')
            out += n >= 2 ? twoDigits(d.day()) : QString::number(d.day());
        else if (c == 'y')
            out += n >= 3 ? QString::number(d.year()) : twoDigits(d.year() % 100);
        else if (c == 'h')
            out += n >= 2 ? twoDigits(t.hour()) : QString::number(t.hour());
        else if (c == 's')
            out += n >= 2 ? twoDigits(t.second()) : QString::number(t.second());
        else if (c == 'n' || (c == 'm' && lastWasHour))
            out += n >= 2 ? twoDigits(t.minute()) : QString::number(t.minute());
        else
            out += n >= 2 ? twoDigits(d.month()) : QString::number(d.month());
        if (c != 's') lastWasHour = c == 'h';
        i += n;
    }
    return out;
}

QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero, const FormatSettings& settings) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong: {
            const double number = value.toDouble();
            // Tests the stored value, not the rounded one: 0.004 under "0.00" still prints "0,00".
            if (blankWhenZero && number == 0.0) return {};
            // Whole numbers without a picture skip the double, which would turn 9007199254740993
            // into 9007199254740992.
            if (format.isEmpty() && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float)
                return QString::number(value.toLongLong());
            return formatNumber(number, format, settings);
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = value.toDateTime();
            if (!format.isEmpty()) return formatDateTime(dt, format);
            // A time of exactly midnight is taken as a date without a time, so only the date is
            // printed.
            const bool midnight = dt.time() == QTime(0, 0);
            return formatDateTime(dt, midnight ? settings.shortDate : settings.shortDate + QStringLiteral(" hh:nn:ss"));
        }
        case QMetaType::QDate:
            return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)),
                                  format.isEmpty() ? settings.shortDate : format);
        default: {
            const QString text = value.toString();
            if (blankWhenZero) {
                bool ok = false;
                const double number = text.trimmed().toDouble(&ok);
                if (ok && number == 0.0) return {};
            }
            return text;
        }
    }
}

}  // namespace norva::report
