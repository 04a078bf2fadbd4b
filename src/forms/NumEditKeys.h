#pragma once

#include <QChar>
#include <QLocale>
#include <QString>

namespace norva::forms {

// The edit box of a numeric field as the key logic sees it. The caret is the
// selection's start (where a typed character goes).
struct NumEditState {
    QString text;
    int selStart = 0;
    int selLength = 0;

    friend bool operator==(const NumEditState&, const NumEditState&) = default;
};

struct NumKeyResult {
    NumEditState state;  // the box after the control's own adjustment
    QChar passOn;        // what reaches the edit box; null when the key is eaten
    bool beep = false;   // the key was refused
};

// The character the decimal separator of a locale is typed as.
QChar decimalSeparatorOf(const QLocale& locale);

// Reads a number the way the field does: digits and the first separator
// count, everything else (group separators, blanks, letters) is ignored, and
// a minus sign counts only in front. Empty text reads 0.
double readNumEditValue(const QString& text, QChar decimalSeparator);

// Fixed notation without group separators: what the user edits.
QString numEditEditingText(double value, int decimals, const QLocale& locale);
// What the field shows without the focus.
QString numEditDisplayText(double value, int decimals, bool showSeparator, const QLocale& locale);

// Decides what a typed character does to the field: only characters that make
// sense in a number pass, a comma or full stop is the decimal separator, minus
// toggles the sign, and the decimal part never grows beyond `decimals` digits.
// Backspace (8) and the clipboard keys Ctrl+C (3), Ctrl+V (22), Ctrl+X (24)
// pass through to the box.
NumKeyResult filterNumKey(const NumEditState& state, QChar key, int decimals, QChar decimalSeparator);

// What a plain edit box does with a character that reached it: a printable one
// replaces the selection, Backspace deletes the selection or the character
// before the caret. Clipboard keys are the box's own business and change
// nothing here.
NumEditState applyKeyToEdit(const NumEditState& state, QChar key);

}  // namespace norva::forms
