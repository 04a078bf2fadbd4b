#pragma once

#include <QLineEdit>

namespace norva::forms {

// What the module's typed fields share: entering one by Tab or by a click
// selects its whole text, so what the clerk types replaces it; leaving it
// for another field can be refused, keeping the focus (and the selection) in
// it. Switching to another window or opening a pop-up is no leaving.
class WholeFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

protected:
    // Called before the field takes the focus, so a field that edits another
    // text than it shows can put it in place first.
    virtual void aboutToEnter() {}
    // Whether the field may be left now; a field that says no has told the
    // user why.
    virtual bool mayLeave() { return true; }
    // Called once the field has been left (or the window changed).
    virtual void left() {}

    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool selectAllOnPress_ = false;
};

}  // namespace norva::forms
