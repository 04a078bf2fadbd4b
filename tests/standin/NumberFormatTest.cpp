#include <gtest/gtest.h>

#include "OraTestUtil.h"
#include "db/sqlite/oracle/formats/OraNumberFormat.h"

namespace norva::db::sqlite {
namespace {

using test::oraCodeOf;

const NumericChars kAmerican{'.', ','};
const NumericChars kBrazilian{',', '.'};

struct FormatCase {
    double value;
    const char* model;
    const char* expected;
};

TEST(NumberFormat, ModelsWithBrazilianNumericCharacters) {
    const FormatCase cases[] = {
        {12.5, "FM999900D00", "12,50"},
        {1234567.891, "FM999G999G999D90", "1.234.567,89"},
        {5, "00", " 05"},
        {-5, "00", "-05"},
        {7, "0000", " 0007"},
        {7, "FM0000", "0007"},
        {-5, "999", "  -5"},
        {1234, "9G999", " 1.234"},
        {123, "9G999", "   123"},  // no group mark before the first digit
        {5, "9099", "  005"},      // zeros from the first 0 on
        {0, "999", "   0"},        // a zero value keeps one digit
        {0.5, "99D99", "   ,50"},  // a fraction alone has no 0 before the point
        {0, "99D99", "  0,00"},    // but a zero value has
        {0, "FM999D99", "0,"},
        {12.5, "FM999D99", "12,5"},  // fill mode drops trailing zeros on 9s
        {12, "FM999D99", "12,"},
        {12.5, "999D99", "  12,50"},
        {2.675, "FM0D00", "2,68"},  // decimal rounding, half away from zero
        {-2.675, "FM0D00", "-2,68"},
        {9.996, "FM90D00", "10,00"},  // carry into a new digit
        {1234, "99", "###"},          // does not fit: '#' over the width
        {1234, "FM99D9", "#####"},
        {99.995, "99D99", "######"},  // rounding makes it not fit
        {5, "S99", " +5"},
        {-5, "99MI", " 5-"},
        {5, "FM99MI", "5"},
        {-5, "99PR", " <5>"},
        {5, "$99", "  $5"},
        {1234.5, "9,999.99", " 1,234.50"},  // literal ',' and '.' ignore NLS
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(formatNumber(Decimal::fromDouble(c.value), c.model, kBrazilian), c.expected)
            << c.value << " with " << c.model;
}

TEST(NumberFormat, AmericanCharactersAndLowerCaseModel) {
    EXPECT_EQ(formatNumber(Decimal::fromDouble(1234567.891), "fm999g999g999d90", kAmerican), "1,234,567.89");
}

TEST(NumberFormat, UnknownModelElementIsRefused) {
    for (const char* model : {"99Z", "9D9D9", "99D9G9", "FM", "ABC"})
        EXPECT_EQ(oraCodeOf([&] { formatNumber(Decimal::fromDouble(1), model, kAmerican); }), 1481) << model;
}

TEST(NumberFormat, CanonicalTextWithoutModel) {
    const FormatCase cases[] = {
        {12.5, "", "12,5"},   {-0.5, "", "-,5"},     {100, "", "100"},
        {0, "", "0"},         {0.1 + 0.2, "", ",3"}, {1e20, "", "100000000000000000000"},
        {1e-5, "", ",00001"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(numberToText(Decimal::fromDouble(c.value), kBrazilian), c.expected) << c.value;
    EXPECT_EQ(numberToText(Decimal::fromInt64(INT64_MIN), kAmerican), "-9223372036854775808");
}

TEST(NumberFormat, RoundingAndTruncationAreDecimal) {
    EXPECT_DOUBLE_EQ(Decimal::fromDouble(2.675).rounded(2).toDouble(), 2.68);
    EXPECT_DOUBLE_EQ(Decimal::fromDouble(1250).rounded(-2).toDouble(), 1300);
    EXPECT_DOUBLE_EQ(Decimal::fromDouble(-1.59).truncated(1).toDouble(), -1.5);
    EXPECT_DOUBLE_EQ(Decimal::fromDouble(0.4).rounded(0).toDouble(), 0);
    EXPECT_DOUBLE_EQ(Decimal::fromDouble(999.5).rounded(0).toDouble(), 1000);
}

TEST(NumberParse, ImplicitConversionUsesSessionDecimal) {
    EXPECT_DOUBLE_EQ(*parseNumber(" 12,5 ", kBrazilian), 12.5);
    EXPECT_DOUBLE_EQ(*parseNumber("-,5", kBrazilian), -0.5);
    EXPECT_DOUBLE_EQ(*parseNumber("1E3", kBrazilian), 1000);
    EXPECT_DOUBLE_EQ(*parseNumber("+7", kAmerican), 7);
    EXPECT_FALSE(parseNumber("   ", kAmerican).has_value());  // '' is NULL
    for (const char* bad : {"12.5", "abc", "1 2", "1.234,5", "-", "1e", "inf", "nan", "12,5x"})
        EXPECT_EQ(oraCodeOf([&] { parseNumber(bad, kBrazilian); }), 1722) << bad;
}

TEST(NumberParse, WithModel) {
    EXPECT_DOUBLE_EQ(*parseNumberWithModel("1.234,56", "9G999D99", kBrazilian), 1234.56);
    EXPECT_DOUBLE_EQ(*parseNumberWithModel("12-", "99MI", kAmerican), -12);
    EXPECT_DOUBLE_EQ(*parseNumberWithModel("<12>", "99PR", kAmerican), -12);
    EXPECT_DOUBLE_EQ(*parseNumberWithModel("$1,234.5", "$9,999.99", kAmerican), 1234.5);
    EXPECT_EQ(oraCodeOf([] { parseNumberWithModel("1234", "99", kAmerican); }), 1722);
    EXPECT_EQ(oraCodeOf([] { parseNumberWithModel("1.5", "99D99", kBrazilian); }), 1722);
}

}  // namespace
}  // namespace norva::db::sqlite
