#include <gtest/gtest.h>

#include "db/sqlite/oracle/text/OraText.h"

namespace norva::db::sqlite {
namespace {

TEST(TextFunctions, SubstrPositions) {
    const struct {
        const char* text;
        int64_t position;
        std::optional<int64_t> length;
        const char* expected;
    } cases[] = {
        {"ABCDEF", 2, 3, "BCD"},
        {"ABCDEF", 0, 2, "AB"},  // 0 counts as 1
        {"ABCDEF", 1, 2, "AB"},
        {"ABCDEF", -2, std::nullopt, "EF"},
        {"ABCDEF", -3, 2, "DE"},
        {"ABCDEF", -7, 2, ""},  // before the start: NULL
        {"ABCDEF", 7, std::nullopt, ""},
        {"ABCDEF", 2, 0, ""},
        {"ABCDEF", 2, -1, ""},
        {"ABCDEF", 5, 10, "EF"},
        {"Ação", 2, 2, "çã"},  // characters, not bytes
        {"Ação", -1, 1, "o"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(substrChars(c.text, c.position, c.length), c.expected) << c.text << " " << c.position;
}

TEST(TextFunctions, CaseMappingIsUnicodeAware) {
    EXPECT_EQ(upperText("ção"), "ÇÃO");
    EXPECT_EQ(lowerText("MEIAS CARCAÇAS Ÿ"), "meias carcaças ÿ");
    EXPECT_EQ(upperText("straße ×÷"), "STRAßE ×÷");  // no single upper-case ß; signs unchanged
    EXPECT_EQ(initcapText("joão da SILVA-éden"), "João Da Silva-Éden");
    EXPECT_EQ(upperText("a\xff\xc3"), "A\xff\xc3");  // broken UTF-8 passes through
}

TEST(TextFunctions, SearchTrimPadReplace) {
    EXPECT_EQ(textLength("Açúcar"), 6);
    EXPECT_EQ(instrChars("CORPORATE FLOOR", "OR", 3, 2), 14);
    EXPECT_EQ(instrChars("CORPORATE FLOOR", "OR", -3, 2), 2);
    EXPECT_EQ(instrChars("ação", "ão", 1, 1), 3);
    EXPECT_EQ(instrChars("ABC", "X", 1, 1), 0);
    EXPECT_EQ(trimChars("  ab  ", " ", true, true), "ab");
    EXPECT_EQ(trimChars("xxabxx", "x", true, false), "abxx");
    EXPECT_EQ(trimChars("ab0.00", "0.", false, true), "ab");
    EXPECT_EQ(trimChars("   ", " ", true, true), "");
    EXPECT_EQ(padChars("7", 3, "0", true), "007");
    EXPECT_EQ(padChars("ação", 6, "*.", false), "ação*.");
    EXPECT_EQ(padChars("abcdef", 3, " ", true), "abc");
    EXPECT_EQ(replaceAll("a-b-c", "-", ""), "abc");
    EXPECT_EQ(replaceAll("aaa", "aa", "b"), "ba");
}

}  // namespace
}  // namespace norva::db::sqlite
