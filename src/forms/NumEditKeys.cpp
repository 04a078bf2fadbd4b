#include "forms/NumEditKeys.h"

#include <algorithm>

namespace norva::forms {

namespace {

constexpr char16_t kCopy = 3;
constexpr char16_t kBackspace = 8;
constexpr char16_t kPaste = 22;
constexpr char16_t kCut = 24;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

bool isAcceptedChar(QChar c, QChar decimalSeparator) {
    const char16_t u = c.unicode();
    return u == kCopy || u == kBackspace || u == kPaste || u == kCut || c == u',' || c == u'-' || c == u'.' ||
           c == decimalSeparator || isDigit(c);
}

NumKeyResult refused(const NumEditState& state) { return NumKeyResult{state, QChar(), true}; }

NumKeyResult eaten(const NumEditState& state) { return NumKeyResult{state, QChar(), false}; }

// Minus flips the sign in place, keeping the caret on the same digit.
NumKeyResult toggleSign(const NumEditState& state, QChar decimalSeparator) {
    const double value = readNumEditValue(state.text, decimalSeparator);
    if (value == 0) return eaten(state);
    NumEditState next = state;
    if (value > 0)
        next.text.prepend(u'-');
    else
        next.text.remove(0, 1);
    next.selStart = std::max(0, state.selStart + int(next.text.length()) - int(state.text.length()));
    next.selLength = 0;
    return eaten(next);
}

}  // namespace

QChar decimalSeparatorOf(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point.front();
}

double readNumEditValue(const QString& text, QChar decimalSeparator) {
    QString accumulator = QStringLiteral("0");
    bool separatorSeen = false;
    for (QChar c : text) {
        if (isDigit(c)) {
            accumulator += c;
        } else if (c == decimalSeparator && !separatorSeen) {
            accumulator += u'.';
            separatorSeen = true;
        }
    }
    const double magnitude = accumulator.toDouble();
    if (accumulator != QLatin1String("0") && text.startsWith(u'-')) return -magnitude;
    return magnitude;
}

QString numEditEditingText(double value, int decimals, const QLocale& locale) {
    QLocale plain = locale;
    plain.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);
    return numEditDisplayText(value, decimals, false, plain);
}

QString numEditDisplayText(double value, int decimals, bool showSeparator, const QLocale& locale) {
    QLocale format = locale;
    QLocale::NumberOptions options = locale.numberOptions();
    if (showSeparator)
        options &= ~QLocale::NumberOptions(QLocale::OmitGroupSeparator);
    else
        options |= QLocale::OmitGroupSeparator;
    format.setNumberOptions(options);
    if (value == 0) value = 0;  // no "-0,00" for a negative zero
    return format.toString(value, 'f', decimals);
}

NumKeyResult filterNumKey(const NumEditState& state, QChar key, int decimals, QChar decimalSeparator) {
    QChar c = key;
    if (c == u',' || c == u'.') c = decimalSeparator;
    if (!isAcceptedChar(c, decimalSeparator)) return refused(state);

    const double value = readNumEditValue(state.text, decimalSeparator);
    const bool allSelected = state.selLength == state.text.length();
    // Nothing may be typed in front of the minus sign.
    if (value < 0 && state.selStart == 0 && state.selLength == 0 && c != u'-') return refused(state);
    if (c == decimalSeparator && decimals == 0) return refused(state);

    if (c == u'-' && !allSelected) return toggleSign(state, decimalSeparator);

    NumEditState next = state;
    if (c == decimalSeparator && !allSelected) {
        const int existing = int(next.text.indexOf(decimalSeparator));
        if (existing >= 0) {
            next.selStart = existing + 1;
            next.selLength = 0;
            return eaten(next);
        }
        // Digits that would land beyond the decimals after the new separator go.
        if (next.selStart + decimals < next.text.length()) {
            next.text.truncate(next.selStart + decimals);
            next.selLength = 0;
        }
    }

    // A full decimal part: new digits push the last one out, and at its end
    // only Backspace is left to do.
    const int separatorPos = int(next.text.indexOf(decimalSeparator)) + 1;  // 1-based, 0 when none
    const int length = int(next.text.length());
    if (separatorPos > 0 && next.selStart >= separatorPos && length - separatorPos >= decimals && next.selLength == 0) {
        if (next.selStart < length) {
            if (isDigit(c)) next.text.chop(1);
        } else if (c.unicode() != kBackspace) {
            return refused(state);
        }
    }
    return NumKeyResult{next, c, false};
}

NumEditState applyKeyToEdit(const NumEditState& state, QChar key) {
    NumEditState next = state;
    if (key.unicode() == kBackspace) {
        if (next.selLength > 0) {
            next.text.remove(next.selStart, next.selLength);
        } else if (next.selStart > 0) {
            next.text.remove(next.selStart - 1, 1);
            --next.selStart;
        }
    } else if (key.isPrint()) {
        next.text.replace(next.selStart, next.selLength, key);
        ++next.selStart;
    } else {
        return next;
    }
    next.selLength = 0;
    return next;
}

}  // namespace norva::forms
