/*
 * Checks the display formatter against fixed expected strings: number pictures first, then date
 * pictures, then values that come without a picture. Where settings are passed they are
 * default-constructed, and the results show what that gives: a dot between thousands and a comma
 * before decimals. Inputs go straight from table or literal to the formatter, with no state shared
 * between tests.
 */
#include <gtest/gtest.h>

#include "report/DisplayFormat.h"

namespace norva::report {
namespace {

TEST(DisplayFormat, NumberPictures) {
    struct Case {
        double value;
        const char* format;
        const char* expected;
    };
    const Case cases[] = {
        {1234.5, "#,0.00;-#,0.00", "1.234,50"},
        {-1234.567, "#,0.00;-#,0.00", "-1.234,57"},
        {5.8, "#,0.00;-#,0.00", "5,80"},
        {0.0, "#,0.00", "0,00"},
        {1234567.0, "#,0", "1.234.567"},
        {0.5, "#.##", ",5"},
        {12.0, "0.##", "12"},
        {7.0, "000", "007"},
        {-3.0, "0.0", "-3,0"},
        {0.0, "0.00;-0.00;'zero'", "zero"},
        {42.0, "'pH '0.0", "pH 42,0"},
        {2.5, "", "2,5"},
    };
    const FormatSettings settings;
    for (const Case& c : cases)
        EXPECT_EQ(formatNumber(c.value, c.format, settings), QString::fromUtf8(c.expected)) << c.format;
}

TEST(DisplayFormat, DatePicturesTellMonthsFromMinutes) {
    const QDateTime t(QDate(2024, 3, 5), QTime(7, 8, 9));
    struct Case {
        const char* format;
        const char* expected;
    };
    // After dd or d, mm is the month, 03 here; after hh it is the minutes, 08. nn after hh gives
    // minutes too.
    const Case cases[] = {
        {"dd/mm/yyyy", "05/03/2024"},
        {"dd/mm/yyyy hh:nn:ss", "05/03/2024 07:08:09"},
        {"hh:mm", "07:08"},
        {"d/m/yy", "5/3/24"},
    };
    for (const Case& c : cases) EXPECT_EQ(formatDateTime(t, c.format), QString::fromUtf8(c.expected)) << c.format;
}

TEST(DisplayFormat, ValuesWithoutAPicture) {
    const FormatSettings settings;
    // A time of exactly midnight drops out and leaves the date alone; 13:04:05 stays.
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 3, 5), QTime(0, 0)), {}, false, settings), "05/03/2024");
    EXPECT_EQ(formatValue(QDateTime(QDate(2024, 3, 5), QTime(13, 4, 5)), {}, false, settings), "05/03/2024 13:04:05");
    EXPECT_EQ(formatValue(QVariant(qlonglong(12)), {}, false, settings), "12");
    EXPECT_EQ(formatValue(QVariant(6.25), {}, false, settings), "6,25");
    EXPECT_EQ(formatValue(QVariant(QString("texto")), {}, true, settings), "texto");
}

}  // namespace
}  // namespace norva::report
