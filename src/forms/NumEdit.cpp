#include "forms/NumEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFrame>

#include "forms/NumEditKeys.h"

namespace norva::forms {

namespace {

// The character a key press types, as the number filter understands it:
// control letters as their control codes, navigation keys as nothing.
QChar typedChar(const QKeyEvent* event) {
    if (event->key() == Qt::Key_Backspace) return QChar(8);
    if (event->modifiers() & Qt::ControlModifier) {
        const int key = event->key();
        if (key >= Qt::Key_A && key <= Qt::Key_Z) return QChar(char16_t(key - Qt::Key_A + 1));
        return QChar();
    }
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Delete || event->key() == Qt::Key_Tab ||
        event->key() == Qt::Key_Backtab)
        return QChar();
    const QString text = event->text();
    return text.isEmpty() ? QChar() : text.front();
}

Qt::Alignment toQtAlignment(TNumEdit::TAlignment alignment) {
    switch (alignment) {
        case TNumEdit::taLeftJustify: return Qt::AlignLeft | Qt::AlignVCenter;
        case TNumEdit::taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
        case TNumEdit::taRightJustify: break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : WholeFieldEdit(parent) { applyAlignment(); }

QChar TNumEdit::separator() const { return decimalSeparatorOf(locale()); }

double TNumEdit::Value() const { return readNumEditValue(text(), separator()); }

void TNumEdit::SetValue(double value) {
    setText(numEditEditingText(value, FDecimals, locale()));
    selectAllIfFocused();
    update();
}

void TNumEdit::SetDecimals(int value) {
    const double current = Value();
    FDecimals = value;
    setText(numEditEditingText(current, FDecimals, locale()));
    selectAllIfFocused();
    update();
}

void TNumEdit::SetShowSeparator(bool value) {
    if (value == FShowSeparator) return;
    FShowSeparator = value;
    update();
}

void TNumEdit::SetAlignment(TAlignment value) {
    if (value == FAlignment) return;
    FAlignment = value;
    applyAlignment();
    selectAllIfFocused();
}

void TNumEdit::applyAlignment() { QLineEdit::setAlignment(toQtAlignment(FAlignment)); }

void TNumEdit::selectAllIfFocused() {
    if (hasFocus()) selectAll();
}

QString TNumEdit::displayedText() const { return numEditDisplayText(Value(), FDecimals, FShowSeparator, locale()); }

bool TNumEdit::isInRange() const {
    if (FMinValue == 0 && FMaxValue == 0) return true;
    const double value = Value();
    return FMinValue <= value && value <= FMaxValue;
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    const QChar key = typedChar(event);
    if (key.isNull()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const NumEditState before{text(), hasSelectedText() ? int(selectionStart()) : cursorPosition(),
                              int(selectedText().length())};
    const NumKeyResult result = filterNumKey(before, key, FDecimals, separator());
    if (result.beep) QApplication::beep();
    if (result.state != before) {
        if (result.state.text != before.text) setText(result.state.text);
        setSelection(result.state.selStart, result.state.selLength);
        if (result.state.selLength == 0) setCursorPosition(result.state.selStart);
    }
    event->accept();
    if (result.passOn.isNull()) return;
    if (result.passOn.isPrint())
        insert(QString(result.passOn));
    else
        QLineEdit::keyPressEvent(event);  // Backspace and the clipboard keys
}

void TNumEdit::aboutToEnter() { setText(numEditEditingText(Value(), FDecimals, locale())); }

bool TNumEdit::mayLeave() {
    if (isInRange()) return true;
    if (FOnOutOfRange)
        FOnOutOfRange(this);
    else
        QApplication::beep();
    return false;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    QRect area = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    area = area.marginsRemoved(textMargins());
    area.adjust(2, 0, -2, 0);  // the plain edit's own side margin
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(area, int(toQtAlignment(FAlignment)), displayedText());
}

}  // namespace norva::forms
