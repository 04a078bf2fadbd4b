#include "forms/WholeFieldEdit.h"

#include <QFocusEvent>
#include <QMouseEvent>

namespace norva::forms {

void WholeFieldEdit::focusInEvent(QFocusEvent* event) {
    aboutToEnter();
    QLineEdit::focusInEvent(event);
    selectAll();
    // The click that brought the focus would otherwise drop this selection
    // and leave the caret where it landed, in the middle of the old text.
    selectAllOnPress_ = event->reason() == Qt::MouseFocusReason;
}

void WholeFieldEdit::focusOutEvent(QFocusEvent* event) {
    const bool leaving = event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason;
    if (!leaving || mayLeave()) {
        QLineEdit::focusOutEvent(event);
        left();
        return;
    }
    selectAll();
    setFocus(Qt::OtherFocusReason);
}

void WholeFieldEdit::mousePressEvent(QMouseEvent* event) {
    const bool entering = selectAllOnPress_;
    selectAllOnPress_ = false;
    QLineEdit::mousePressEvent(event);
    if (entering && event->button() == Qt::LeftButton) selectAll();
}

}  // namespace norva::forms
