#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace norva::report {

// The separators and short date the report texts use.
struct FormatSettings {
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
    QString shortDate = QStringLiteral("dd/mm/yyyy");
};

// Numbers by a picture such as "#,0.00;-#,0.00" (sections positive;negative;
// zero; 0 a digit always shown, # a digit shown when significant, ',' before
// the decimal point asks for thousand separators, other characters printed).
QString formatNumber(double value, const QString& format, const FormatSettings& settings);

// Dates by a picture of d/dd, m/mm (minutes right after an hour), yy/yyyy,
// h/hh, n/nn, s/ss; anything else is printed as it stands.
QString formatDateTime(const QDateTime& value, const QString& format);

// A field's value as a data text prints it. blankWhenZero turns numeric zero
// into an empty text; NULL is always empty.
QString formatValue(const QVariant& value, const QString& format, bool blankWhenZero, const FormatSettings& settings);

}  // namespace norva::report
