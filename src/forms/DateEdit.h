#pragma once

#include <optional>

#include <QDate>
#include "forms/WholeFieldEdit.h"

class QCalendarWidget;
class QFrame;

namespace norva::forms {

// A date field that reads what the user types the way a Brazilian clerk
// writes a date (DateText.h: "10/12/2026", "5/3/26", "10122026"), shows it
// as dd/mm/yyyy once left, and opens a calendar from its button (or Alt+Down
// and F4). It is one Tab stop. Entering it by Tab or by a click selects the
// whole date, so what is typed replaces it; a double click selects it all too.
//
// Leaving it with a text that is no date shows one message naming the field
// and keeps the focus in it, so no command runs on a date the user did not
// mean; the date held stays the last one accepted.
class TDateEdit : public WholeFieldEdit {
    Q_OBJECT
public:
    explicit TDateEdit(QWidget* parent = nullptr);

    // The date accepted last; none when the field was left empty.
    std::optional<QDate> date() const { return date_; }
    void setDate(std::optional<QDate> date);

    // How messages name the field ("Data do Abate").
    void setFieldCaption(const QString& caption) { caption_ = caption; }
    QString fieldCaption() const { return caption_; }

    // Takes the typed text as the date. False, after telling the user, when
    // it is no date; the date held is then unchanged.
    bool commitTypedText();

    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }
    QFrame* calendarPopup() const { return popup_; }

signals:
    void dateChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool mayLeave() override { return complaining_ || commitTypedText(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void takeCalendarDate(const QDate& date);

    std::optional<QDate> date_;
    QString caption_;
    QFrame* popup_ = nullptr;
    QCalendarWidget* calendar_ = nullptr;
    bool complaining_ = false;
};

}  // namespace norva::forms
