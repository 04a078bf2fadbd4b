#include "forms/DateEdit.h"

#include <QAction>
#include <QCalendarWidget>
#include <QFrame>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "forms/DateText.h"
#include "forms/MessageBox.h"
#include "forms/Pictograms.h"

namespace norva::forms {

namespace {

// Long enough for any way of writing a date, short enough that a pasted page
// of text is not kept.
constexpr int kLongestTypedDate = 32;

// The calendar speaks the plant's language whatever the process locale.
QLocale plantLocale() { return QLocale(QLocale::Portuguese, QLocale::Brazil); }

class CalendarPopup : public QFrame {
public:
    explicit CalendarPopup(QWidget* owner) : QFrame(owner, Qt::Popup) {
        setObjectName(QStringLiteral("CalendarPopup"));
        setFrameShape(QFrame::StyledPanel);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) {
            hide();
            return;
        }
        QFrame::keyPressEvent(event);
    }
};

}  // namespace

TDateEdit::TDateEdit(QWidget* parent) : WholeFieldEdit(parent) {
    setMaxLength(kLongestTypedDate);
    QAction* open = addAction(calendarPictogram(), QLineEdit::TrailingPosition);
    open->setObjectName(QStringLiteral("AbrirCalendario"));
    open->setToolTip(QStringLiteral("Calendário"));
    connect(open, &QAction::triggered, this, &TDateEdit::showCalendar);

    popup_ = new CalendarPopup(this);
    calendar_ = new QCalendarWidget(popup_);
    calendar_->setObjectName(QStringLiteral("Calendario"));
    calendar_->setLocale(plantLocale());
    calendar_->setFirstDayOfWeek(Qt::Sunday);
    calendar_->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    auto* layout = new QVBoxLayout(popup_);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(calendar_);
    connect(calendar_, &QCalendarWidget::clicked, this, &TDateEdit::takeCalendarDate);
    connect(calendar_, &QCalendarWidget::activated, this, &TDateEdit::takeCalendarDate);
}

void TDateEdit::setDate(std::optional<QDate> date) {
    if (date && !date->isValid()) date.reset();
    const bool changed = date != date_;
    date_ = date;
    setText(date_ ? dateText(*date_) : QString());
    if (changed) emit dateChanged();
}

bool TDateEdit::commitTypedText() {
    const TypedDate typed = readTypedDate(text(), QDate::currentDate());
    if (typed.kind != TypedDate::Invalid) {
        setDate(typed.kind == TypedDate::Valid ? std::optional<QDate>(typed.date) : std::nullopt);
        return true;
    }
    if (!complaining_) {
        complaining_ = true;
        struct Done {
            bool& flag;
            ~Done() { flag = false; }
        } done{complaining_};
        showMessage(QStringLiteral("Data inválida no campo \"%1\": \"%2\". Informe dia, mês e ano, "
                                   "por exemplo 10/12/2026.")
                        .arg(caption_, text().trimmed()),
                    MessageIcon::Warning);
    }
    return false;
}

void TDateEdit::showCalendar() {
    calendar_->setSelectedDate(date_.value_or(QDate::currentDate()));
    popup_->adjustSize();
    const QPoint below = mapToGlobal(QPoint(0, height()));
    popup_->move(below);
    popup_->show();
    calendar_->setFocus(Qt::PopupFocusReason);
}

void TDateEdit::takeCalendarDate(const QDate& date) {
    popup_->hide();
    setDate(date);
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

void TDateEdit::keyPressEvent(QKeyEvent* event) {
    const bool altDown = event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier);
    if (altDown || event->key() == Qt::Key_F4) {
        showCalendar();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TDateEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    QLineEdit::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) selectAll();
}

}  // namespace norva::forms
