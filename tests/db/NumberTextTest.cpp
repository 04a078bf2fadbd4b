// Number text never follows the C library's locale: the same answers under the
// neutral locale and under the plant's pt_BR.UTF-8, whose decimal mark is ','.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "HostLocale.h"
#include "db/FormatSettings.h"
#include "db/NumberText.h"
#include "db/Variant.h"

namespace norva::db {
namespace {

using test::kHostLocales;
using test::ScopedHostLocale;

TEST(NumberTextTest, WritesTheSameTextUnderEveryLocale) {
    const struct {
        std::function<std::string()> write;
        const char* expected;
    } cases[] = {
        {[] { return formatGeneral(0.1 + 0.2, 15); }, "0.3"},
        {[] { return formatGeneral(1.0 / 3, 15); }, "0.333333333333333"},
        {[] { return formatGeneral(1e20, 15); }, "1e+20"},
        {[] { return formatGeneral(-2.5e-7, 15); }, "-2.5e-07"},
        {[] { return formatGeneral(123456789012345678.0, 15); }, "1.23456789012346e+17"},
        {[] { return formatFixed(18.5, 2); }, "18.50"},
        {[] { return formatFixed(-3.14159, 3); }, "-3.142"},
        {[] { return formatFixed(1e300, 1).substr(0, 5); }, "10000"},  // past the small buffer
        {[] { return formatScientific(2.675, 14); }, "2.67500000000000e+00"},
        {[] { return formatScientific(-1234.56, 3); }, "-1.235e+03"},
        {[] { return Variant::fromDouble(6.25).asString(); }, "6.25"},
        {[] { return Variant::fromDouble(-0.0).asString(); }, "0"},
        // The module's user format writes the plant's comma because it is set
        // so, not because the C library happens to.
        {[] { return formatFloat(1234.5, FormatSettings{}); }, "1234,5"},
        {[] {
             FormatSettings point;
             point.decimalSeparator = '.';
             return formatFloat(1234.5, point);
         },
         "1234.5"},
    };
    for (const char* name : kHostLocales) {
        ScopedHostLocale locale(name);
        ASSERT_TRUE(locale.switched());
        for (size_t i = 0; i < std::size(cases); ++i)
            EXPECT_EQ(cases[i].write(), cases[i].expected) << "case " << i << " under " << name;
    }
}

TEST(NumberTextTest, ReadsOnlyThePointShapeUnderEveryLocale) {
    const struct {
        const char* text;
        ParsedNumber result;
        double value;
    } cases[] = {
        {"5.5", ParsedNumber::Ok, 5.5},           {"+7", ParsedNumber::Ok, 7},
        {"-.5", ParsedNumber::Ok, -0.5},          {"12.", ParsedNumber::Ok, 12},
        {"1E3", ParsedNumber::Ok, 1000},          {"2.5e-3", ParsedNumber::Ok, 0.0025},
        {"1e-400", ParsedNumber::Ok, 0},     // too small for a double: zero
        {"0.000e999", ParsedNumber::Ok, 0},  // zero, whatever the exponent
        {"1e400", ParsedNumber::Overflow, 0},     {"-0.001e312", ParsedNumber::Overflow, 0},
        {"5,5", ParsedNumber::NotANumber, 0},      // the plant's comma is not this reader's
        {"1,234.5", ParsedNumber::NotANumber, 0},  // group marks are refused, not skipped
        {"1.234,5", ParsedNumber::NotANumber, 0}, {" 5", ParsedNumber::NotANumber, 0},
        {"5 ", ParsedNumber::NotANumber, 0},      {"", ParsedNumber::NotANumber, 0},
        {".", ParsedNumber::NotANumber, 0},       {"-", ParsedNumber::NotANumber, 0},
        {"e5", ParsedNumber::NotANumber, 0},      {"1e", ParsedNumber::NotANumber, 0},
        {"1e+", ParsedNumber::NotANumber, 0},     {"inf", ParsedNumber::NotANumber, 0},
        {"nan", ParsedNumber::NotANumber, 0},     {"0x10", ParsedNumber::NotANumber, 0},
        {"++1", ParsedNumber::NotANumber, 0},
    };
    for (const char* name : kHostLocales) {
        ScopedHostLocale locale(name);
        ASSERT_TRUE(locale.switched());
        for (const auto& c : cases) {
            double out = -99;
            EXPECT_EQ(parseDecimalPoint(c.text, out), c.result) << "'" << c.text << "' under " << name;
            EXPECT_EQ(out, c.result == ParsedNumber::Ok ? c.value : -99) << "'" << c.text << "' under " << name;
        }
    }
}

// The readers built on it: values handed over as text by programs (always a
// point) and texts typed in the module's user format (the plant's comma).
TEST(NumberTextTest, TextValuesReadTheSameUnderEveryLocale) {
    for (const char* name : kHostLocales) {
        ScopedHostLocale locale(name);
        ASSERT_TRUE(locale.switched());
        EXPECT_DOUBLE_EQ(Variant::fromAnsiString(" 12.25 ").asDouble(), 12.25) << name;
        EXPECT_THROW(Variant::fromAnsiString("12,25").asDouble(), std::invalid_argument) << name;
        EXPECT_THROW(Variant::fromAnsiString("nan").asDouble(), std::invalid_argument) << name;
        double typed = 0;
        EXPECT_TRUE(tryParseNumber("12,25", typed)) << name;
        EXPECT_DOUBLE_EQ(typed, 12.25) << name;
        EXPECT_FALSE(tryParseNumber("12.25", typed)) << name;
        EXPECT_FALSE(tryParseNumber("1.234,5", typed)) << name;
    }
}

}  // namespace
}  // namespace norva::db
