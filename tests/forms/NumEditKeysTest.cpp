/*
 * Tests the number field's logic without a widget: what a key does to text and caret, how text is
 * read as a number, and how a number is written for editing and for display. Key cases go through
 * press, which chains filterNumKey and applyKeyToEdit the way a control would. Separator and
 * locale are passed in explicitly, so the results do not hang on the default locale.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "forms/NumEditKeys.h"

namespace norva::forms {
namespace {

constexpr QChar kComma = u',';

// A key as the user sees its effect: the control's adjustment, then the edit
// box's own handling of what was passed on.
NumKeyResult press(const NumEditState& state, QChar key, int decimals) {
    NumKeyResult result = filterNumKey(state, key, decimals, kComma);
    // A null passOn means the filter has dealt with the key itself, by changing the state or
    // refusing it, and the edit step must not run as well.
    if (!result.passOn.isNull()) result.state = applyKeyToEdit(result.state, result.passOn);
    return result;
}

struct KeyCase {
    const char* what;
    const char* text;
    int selStart, selLength;
    // Control keys are given as character codes: 8 is Backspace, 13 Enter, 1 Ctrl+A and 22 Ctrl+V.
    char16_t key;
    int decimals;
    const char* expectedText;
    int expectedCaret;
    bool beep;
};

TEST(NumEditKeys, TypedKeysFollowTheNumberRules) {
    // Two cases traced: a comma after the 1 of "12345" with two decimals keeps "23" and drops
    // "45", giving "1,23". A 4 typed after the comma of "1,23" would make "1,423", so the last
    // digit falls off and "1,42" remains with the caret at 3.
    const KeyCase cases[] = {
        {"digit is typed", "12", 2, 0, u'3', 2, "123", 3, false},
        {"full stop types the separator", "12", 2, 0, u'.', 2, "12,", 3, false},
        {"comma types the separator", "12", 2, 0, u',', 2, "12,", 3, false},
        {"second separator only moves the caret", "12,34", 1, 0, u'.', 2, "12,34", 3, false},
        {"separator cuts what would exceed the decimals", "12345", 1, 0, u',', 2, "1,23", 2, false},
        {"no separator without decimals", "12", 2, 0, u',', 0, "12", 2, true},
        {"minus makes a positive number negative", "15,00", 1, 0, u'-', 2, "-15,00", 2, false},
        {"minus makes a negative number positive", "-15,00", 2, 0, u'-', 2, "15,00", 1, false},
        {"minus leaves zero alone", "0,00", 1, 0, u'-', 2, "0,00", 1, false},
        {"minus replaces a fully selected text", "15,00", 0, 5, u'-', 2, "-", 1, false},
        {"nothing goes in front of the minus", "-15,00", 0, 0, u'1', 2, "-15,00", 0, true},
        {"minus in front of the minus still toggles", "-15,00", 0, 0, u'-', 2, "15,00", 0, false},
        {"digit in a full decimal part pushes the last out", "1,23", 2, 0, u'4', 2, "1,42", 3, false},
        {"digit at the end of a full decimal part", "1,23", 4, 0, u'4', 2, "1,23", 4, true},
        {"backspace at the end of a full decimal part", "1,23", 4, 0, 8, 2, "1,2", 3, false},
        {"backspace inside a full decimal part drops one", "1,23", 3, 0, 8, 2, "1,3", 2, false},
        {"digit in a decimal part with room", "1,2", 3, 0, u'5', 2, "1,25", 4, false},
        {"digit replaces a selection", "0,00", 0, 4, u'7', 2, "7", 1, false},
        {"letter is refused", "12", 2, 0, u'a', 2, "12", 2, true},
        {"blank is refused", "12", 2, 0, u' ', 2, "12", 2, true},
        {"Enter is refused", "12", 2, 0, 13, 2, "12", 2, true},
        {"Ctrl+A is refused", "12", 2, 0, 1, 2, "12", 2, true},
        {"Ctrl+V goes to the box", "12", 2, 0, 22, 2, "12", 2, false},
    };
    for (const KeyCase& c : cases) {
        const NumKeyResult result = press({c.text, c.selStart, c.selLength}, QChar(c.key), c.decimals);
        EXPECT_EQ(result.state.text, QString(c.expectedText)) << c.what;
        // Only the caret position is compared; the remaining selection length is not checked.
        EXPECT_EQ(result.state.selStart, c.expectedCaret) << c.what;
        EXPECT_EQ(result.beep, c.beep) << c.what;
    }
}

TEST(NumEditKeys, ClipboardKeysReachTheBoxUnchanged) {
    for (char16_t key : {char16_t(3), char16_t(22), char16_t(24)}) {
        // Copy, paste and cut (3, 22, 24) need the selection intact, since the box acts on it
        // afterwards.
        const NumKeyResult result = filterNumKey({"12,5", 1, 2}, QChar(key), 2, kComma);
        EXPECT_EQ(result.passOn, QChar(key));
        EXPECT_EQ(result.state, (NumEditState{"12,5", 1, 2}));
    }
}

TEST(NumEditValue, ReadsDigitsAndTheFirstSeparatorOnly) {
    // A minus counts only as the very first character, so " -5" reads as 5 and "1-2" as 12. Full
    // stops are skipped, and so is a second comma: "1,2,3" gives 1.23. Text without digits reads
    // as 0.
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"", 0},    {",5", 0.5}, {"1234,50", 1234.5}, {"1.234,50", 1234.5}, {"-12,5", -12.5}, {" -5", 5}, {"1-2", 12},
        {"abc", 0}, {"-", 0},    {"1,2,3", 1.23},     {"R$ 7,25", 7.25},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(readNumEditValue(c.text, kComma), c.expected) << c.text;
}

TEST(NumEditValue, EditingAndDisplayForms) {
    const QLocale brazil(QLocale::Portuguese, QLocale::Brazil);
    EXPECT_EQ(decimalSeparatorOf(brazil), kComma);
    EXPECT_EQ(numEditEditingText(1234.5, 2, brazil), "1234,50");
    EXPECT_EQ(numEditDisplayText(1234.5, 2, true, brazil), "1.234,50");
    EXPECT_EQ(numEditDisplayText(1234.5, 2, false, brazil), "1234,50");
    EXPECT_EQ(numEditDisplayText(1234567.0, 0, true, brazil), "1.234.567");
    // Negative zero must be written without a sign.
    EXPECT_EQ(numEditEditingText(-0.0, 2, brazil), "0,00");
    EXPECT_EQ(numEditEditingText(-3.5, 1, brazil), "-3,5");
}

}  // namespace
}  // namespace norva::forms
