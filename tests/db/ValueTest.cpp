// Values, dates, number text and error text: the conversions the report's
// data passes through.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "db/DateTime.h"
#include "db/DbError.h"
#include "db/FormatSettings.h"
#include "db/ValueConvert.h"
#include "db/Variant.h"

namespace norva::db {
namespace {

// Day zero is 30/12/1899, so 1 January 1900 is 2 and the day before the epoch is -1. The time is
// the fraction of the day, which makes noon .5.
TEST(DateTimeTest, DaysCountFromTheEpochOfTheHost) {
    EXPECT_EQ(DateTime::fromParts(1899, 12, 30).days, 0.0);
    EXPECT_EQ(DateTime::fromParts(1900, 1, 1).days, 2.0);
    EXPECT_EQ(DateTime::fromParts(1899, 12, 29).days, -1.0);
    EXPECT_EQ(DateTime::fromParts(2024, 2, 29, 12).days, 45351.5);
    // Three hours are 0.125 day: the host compares clocks in days.
    EXPECT_DOUBLE_EQ(DateTime::fromParts(2024, 1, 1, 3).days - DateTime::fromParts(2024, 1, 1).days, 0.125);
}

// One millisecond is about 1.16e-8 of a day and has no exact binary form. Parts must therefore be
// rounded to the nearest millisecond: cutting the fraction off could turn 999 into 998.
TEST(DateTimeTest, PartsRoundTripWithoutLosingAMillisecond) {
    const DateTime dt = DateTime::fromParts(2023, 12, 31, 23, 59, 59, 999);
    int y, mo, d, h, mi, s, ms;
    dt.toParts(y, mo, d, h, mi, s, ms);
    EXPECT_EQ((std::vector<int>{y, mo, d, h, mi, s, ms}), (std::vector<int>{2023, 12, 31, 23, 59, 59, 999}));
    // Noon stored with float noise must not read as 11:59:59.999.
    DateTime{45000.5 - 1e-12}.toParts(y, mo, d, h, mi, s, ms);
    EXPECT_EQ(h, 12);
    EXPECT_EQ(ms, 0);
}

// Day, month and clock parts are padded to two digits. datePart drops the time and equals the same
// date built without one.
TEST(DateTimeTest, TextForms) {
    const DateTime dt = DateTime::fromParts(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(dt.toDateText(), "05/03/2024");
    EXPECT_EQ(dt.toDateTimeText(), "05/03/2024 07:08:09");
    EXPECT_EQ(dt.datePart(), DateTime::fromParts(2024, 3, 5));
}

TEST(DateTimeTest, ParseDateText) {
    struct Case {
        const char* text;
        bool ok;
        DateTime expected;
    };
    // Day and month may have one digit, but the year needs four, and the seconds may be left out.
    // The date must exist in the calendar, so 29/02 passes in 2024 and fails in 2023. Anything
    // left over after the date or time refuses the whole text.
    const Case cases[] = {
        {"05/03/2024", true, DateTime::fromParts(2024, 3, 5)},
        {"5/3/2024", true, DateTime::fromParts(2024, 3, 5)},
        {"29/02/2024", true, DateTime::fromParts(2024, 2, 29)},
        {"05/03/2024 14:30", true, DateTime::fromParts(2024, 3, 5, 14, 30)},
        {"05/03/2024 14:30:15", true, DateTime::fromParts(2024, 3, 5, 14, 30, 15)},
        {"29/02/2023", false, {}},
        {"31/04/2024", false, {}},
        {"05/13/2024", false, {}},
        {"2024-03-05", false, {}},
        {"05/03/24", false, {}},
        {"05/03/2024 24:00", false, {}},
        {"05/03/2024x", false, {}},
        {"", false, {}},
    };
    for (const Case& c : cases) {
        DateTime out;
        EXPECT_EQ(DateTime::parseDateText(c.text, out), c.ok) << c.text;
        // The result is compared on success alone; what a refused text leaves in out is not fixed
        // here.
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.text;
        }
    }
}

// Equality looks at the kind as well as the value, so an Integer 5 differs from a SmallInt 5, and
// null differs from an empty Variant. compareValues is the looser test that treats such pairs as
// equal.
TEST(VariantTest, KindsStayDistinct) {
    EXPECT_EQ(Variant::fromSmallInt(5).kind(), VarKind::SmallInt);
    EXPECT_EQ(Variant::fromInt64(5).kind(), VarKind::Int64);
    EXPECT_EQ(Variant::fromUnicodeString("a").kind(), VarKind::UnicodeString);
    EXPECT_FALSE(Variant::fromInteger(5) == Variant::fromSmallInt(5));
    EXPECT_TRUE(Variant::null() == Variant::null());
    EXPECT_FALSE(Variant::null() == Variant());
    EXPECT_TRUE(Variant::fromCurrencyScaled(1).isNumber());
    EXPECT_FALSE(Variant::fromBoolean(true).isNumber());
    EXPECT_TRUE(Variant::fromOleStr("x").isText());
}

TEST(VariantTest, AsStringWritesNumbersAsTheHostDoes) {
    EXPECT_EQ(Variant::fromDouble(12.5).asString(), "12.5");
    EXPECT_EQ(Variant::fromDouble(3.0).asString(), "3");
    EXPECT_EQ(Variant::fromDouble(0.1 + 0.2).asString(), "0.3");
    EXPECT_EQ(Variant::fromDouble(-0.0).asString(), "0");
    // Numbers are written with 15 significant digits. That hides the noise of 0.1 + 0.2, but a
    // Single widened to double carries its own error within those digits and shows it.
    EXPECT_EQ(Variant::fromSingle(0.1f).asString(), "0.100000001490116");
    // Currency is an integer count of ten-thousandths: 123456 is 12.3456, and trailing zeros are
    // dropped, so 70000 gives 7.
    EXPECT_EQ(Variant::fromCurrencyScaled(123456).asString(), "12.3456");
    EXPECT_EQ(Variant::fromCurrencyScaled(-5000).asString(), "-0.5");
    EXPECT_EQ(Variant::fromCurrencyScaled(70000).asString(), "7");
    // The largest unsigned 64-bit value fits neither a signed integer nor a double exactly, so it
    // needs its own path to text.
    EXPECT_EQ(Variant::fromUInt64(18446744073709551615ull).asString(), "18446744073709551615");
    EXPECT_EQ(Variant::fromDateTime(DateTime::fromParts(2024, 3, 5)).asString(), "05/03/2024");
    EXPECT_EQ(Variant::fromDateTime(DateTime::fromParts(2024, 3, 5, 1, 2, 3)).asString(), "05/03/2024 01:02:03");
    EXPECT_EQ(Variant::null().asString(), "");
}

TEST(VariantTest, NumericConversions) {
    // Ties go to the even neighbour, so 2.5 gives 2 while 3.5 gives 4.
    EXPECT_EQ(Variant::fromDouble(2.5).asInt64(), 2);  // half to even
    EXPECT_EQ(Variant::fromDouble(3.5).asInt64(), 4);
    EXPECT_EQ(Variant::fromAnsiString("42").asInt64(), 42);
    // This is 2^53 + 1, which a double cannot hold. Reading the text through a double would give a
    // value ending in 992.
    EXPECT_EQ(Variant::fromAnsiString("9007199254740993").asInt64(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(Variant::fromAnsiString(" 12.25 ").asDouble(), 12.25);
    EXPECT_DOUBLE_EQ(Variant::fromCurrencyScaled(125).asDouble(), 0.0125);
    // 1.23456 times 10000 is 12345.6, which rounds to 12346.
    EXPECT_EQ(Variant::fromDouble(1.23456).currencyScaled(), 12346);
    EXPECT_THROW(Variant::fromAnsiString("12abc").asDouble(), std::invalid_argument);
    EXPECT_THROW(Variant::fromAnsiString("").asInt64(), std::invalid_argument);
    EXPECT_THROW(Variant::arrayMarker().asString(), std::invalid_argument);
    // Null counts as zero, unlike the empty text above, which throws.
    EXPECT_EQ(Variant::null().asDouble(), 0.0);
}

TEST(VariantTest, DateAndBooleanConversions) {
    EXPECT_EQ(Variant::fromAnsiString("05/03/2024").asDateTime(), DateTime::fromParts(2024, 3, 5));
    EXPECT_THROW(Variant::fromAnsiString("31/02/2024").asDateTime(), std::invalid_argument);
    // A plain number is taken as a day count, with its fraction as the time of day.
    EXPECT_EQ(Variant::fromDouble(45000.25).asDateTime().days, 45000.25);
    EXPECT_TRUE(Variant::fromAnsiString("TRUE").asBoolean());
    EXPECT_FALSE(Variant::fromInteger(0).asBoolean());
    EXPECT_THROW(Variant::fromAnsiString("maybe").asBoolean(), std::invalid_argument);
}

// The code is padded to five digits, so 942 becomes ORA-00942. message() returns the text without
// that prefix, and a code of 0 adds none.
TEST(DbErrorTest, TextCarriesTheServerCode) {
    const DbError e(942, "table or view does not exist");
    EXPECT_STREQ(e.what(), "ORA-00942: table or view does not exist");
    EXPECT_EQ(e.oraCode(), 942);
    EXPECT_EQ(e.message(), "table or view does not exist");
    EXPECT_STREQ(DbError(1017, "invalid username/password; logon denied").what(),
                 "ORA-01017: invalid username/password; logon denied");
    EXPECT_STREQ(DbError(0, "No driver").what(), "No driver");
}

// The tests may change the current format settings, so they are restored after each one, even when
// a check fails.
class NumberFormatTest : public ::testing::Test {
protected:
    void TearDown() override { FormatSettings::resetToDefaults(); }
};

TEST_F(NumberFormatTest, StrictParsingWithTheUserDecimalSeparator) {
    struct Case {
        char decimal;
        const char* text;
        bool ok;
        double value;
    };
    // Spaces around the number are accepted, and so are a sign and an exponent. The other
    // separator is refused rather than skipped: with a comma set, 1.234,5 fails instead of being
    // read as 1234.5.
    const Case cases[] = {
        {',', "12,5", true, 12.5}, {',', "12.5", false, 0}, {',', "1.234,5", false, 0}, {',', " -3 ", true, -3},
        {',', "+7", true, 7},      {',', ",5", true, 0.5},  {',', "1e3", true, 1000},   {',', "12abc", false, 0},
        {',', "", false, 0},       {',', "  ", false, 0},   {',', "-", false, 0},       {',', "1e", false, 0},
        {'.', "12.5", true, 12.5}, {'.', "12,5", false, 0}, {'.', "12", true, 12},
    };
    for (const Case& c : cases) {
        // tryParseNumber takes no settings argument, so the separator has to be changed in the
        // current ones.
        FormatSettings::current().decimalSeparator = c.decimal;
        double out = -99;
        EXPECT_EQ(tryParseNumber(c.text, out), c.ok) << c.decimal << " '" << c.text << "'";
        if (c.ok) {
            EXPECT_DOUBLE_EQ(out, c.value) << c.text;
        }
    }
}

TEST_F(NumberFormatTest, FormatsUseTheSettings) {
    FormatSettings fs;
    fs.decimalSeparator = ',';
    // The separator replaces the slash of the date format, so the pattern d/m/yy further down
    // gives 5-3-24.
    fs.dateSeparator = '-';
    EXPECT_EQ(formatFloat(1234.5, fs), "1234,5");
    EXPECT_EQ(formatFloat(7.0, fs), "7");
    EXPECT_EQ(formatDate(DateTime::fromParts(2024, 3, 5), fs), "05-03-2024");
    EXPECT_EQ(formatDateTime(DateTime::fromParts(2024, 3, 5), fs), "05-03-2024");
    // A single second past midnight is enough to bring the time back into the text.
    EXPECT_EQ(formatDateTime(DateTime::fromParts(2024, 3, 5, 0, 0, 1), fs), "05-03-2024 00:00:01");
    fs.shortDateFormat = "d/m/yy";
    EXPECT_EQ(formatDate(DateTime::fromParts(2024, 3, 5), fs), "5-3-24");
}

TEST(ValueConvertTest, ToFieldKinds) {
    EXPECT_EQ(convertToType(Variant::fromInt64(7), DataType::Int32, 0, 0), Variant::fromInteger(7));
    EXPECT_EQ(convertToType(Variant::fromDouble(12.0), DataType::SByte, 0, 0), Variant::fromShortInt(12));
    // A BCD field holds its value as Currency, so 1.5 is stored as 15000 ten-thousandths.
    EXPECT_EQ(convertToType(Variant::fromDouble(1.5), DataType::BCD, 10, 2), Variant::fromCurrencyScaled(15000));
    EXPECT_EQ(convertToType(Variant::fromAnsiString("3.25"), DataType::Double, 0, 0), Variant::fromDouble(3.25));
    // A Date field keeps whole days, so the .75 is cut off and not rounded up.
    EXPECT_EQ(convertToType(Variant::fromDateTime(DateTime{45000.75}), DataType::Date, 0, 0),
              Variant::fromDateTime(DateTime{45000}));
    EXPECT_EQ(convertToType(Variant::fromInteger(5), DataType::WideString, 0, 0), Variant::fromUnicodeString("5"));
    EXPECT_TRUE(convertToType(Variant::null(), DataType::Int32, 0, 0).isNull());
    // A signed byte ends at 127, so 300 throws instead of wrapping to another number.
    EXPECT_THROW(convertToType(Variant::fromInteger(300), DataType::SByte, 0, 0), std::invalid_argument);
    EXPECT_THROW(convertToType(Variant::fromAnsiString("x"), DataType::Int32, 0, 0), std::invalid_argument);
}

TEST(ValueConvertTest, CompareOrdersAcrossKinds) {
    // Null sorts before any number, even a negative one, and ties with an empty Variant.
    EXPECT_LT(compareValues(Variant::null(), Variant::fromInteger(-100)), 0);
    EXPECT_EQ(compareValues(Variant::null(), Variant()), 0);
    EXPECT_EQ(compareValues(Variant::fromCurrencyScaled(420000), Variant::fromDouble(42)), 0);
    EXPECT_EQ(compareValues(Variant::fromSmallInt(42), Variant::fromInt64(42)), 0);
    // Both values become the same double, so two integers have to be compared as integers to be
    // told apart.
    EXPECT_GT(compareValues(Variant::fromInt64(9007199254740993LL), Variant::fromInt64(9007199254740992LL)), 0);
    EXPECT_EQ(compareValues(Variant::fromAnsiString("42"), Variant::fromInteger(42)), 0);
    // By character code B (66) comes before a (97). Passing true ignores case and reverses the
    // order.
    EXPECT_LT(compareValues(Variant::fromAnsiString("B"), Variant::fromAnsiString("a")), 0);
    EXPECT_GT(compareValues(Variant::fromAnsiString("B"), Variant::fromAnsiString("a"), true), 0);
    EXPECT_EQ(compareValues(Variant::fromAnsiString("abc"), Variant::fromUnicodeString("ABC"), true), 0);
}

}  // namespace
}  // namespace norva::db
