#include "forms/C_Global_Form7.h"

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTableView>

#include "forms/FormKeys.h"
#include "forms/ModuleFont.h"
#include "forms/PartColours.h"
#include "forms/QtTranslation.h"
#include "ui_C_Global_Form7.h"

namespace norva::forms {

namespace {

void paintWhite(QWidget* widget) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

}  // namespace

TCF_Global_Form7::TCF_Global_Form7(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::TCF_Global_Form7>()) {
    markModuleWindow(this);
    registerModuleFont();
    ui_->setupUi(this);
    useModuleFont(this);
    // Black text, readable also where the desktop's palette is a dark one.
    setTextColour(this, Qt::black);

    for (QWidget* strip : {static_cast<QWidget*>(ui_->Panel_ToolBar), static_cast<QWidget*>(ui_->Panel_TopToolBar),
                           static_cast<QWidget*>(ui_->ToolBar1), static_cast<QWidget*>(ui_->Panel_Separator_1)})
        paintWhite(strip);

    // Key preview: the form decides about Enter before the focused control.
    qApp->installEventFilter(this);
}

TCF_Global_Form7::~TCF_Global_Form7() {
    // A host may end its application before the module releases its windows.
    if (QCoreApplication* app = QCoreApplication::instance()) app->removeEventFilter(this);
}

QFrame* TCF_Global_Form7::ToolBar1() const { return ui_->ToolBar1; }

void TCF_Global_Form7::addToToolBar(QWidget* widget) {
    // Before the trailing spacer, which keeps the buttons packed to the left.
    QHBoxLayout* row = ui_->Layout_ToolBar1;
    row->insertWidget(row->count() - 1, widget);
}

void TCF_Global_Form7::setClientSize(int width, int height) { setFixedSize(width, height); }

bool TCF_Global_Form7::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
    auto* target = static_cast<QWidget*>(watched);
    // A key travels up the parent chain when a control ignores it; only its
    // first delivery, to the control with the focus, is the form's to judge.
    const bool firstDelivery = target == focusWidget() || (target == this && !focusWidget());
    if (target->window() != this || !firstDelivery) return false;
    return FormKeyPress(this, static_cast<QKeyEvent*>(event));
}

bool TCF_Global_Form7::FormKeyPress(QObject* Sender, QKeyEvent* Key) {
    QWidget* active = focusWidget();
    switch (enterAction(Key->key(), Key->modifiers(), active)) {
        case EnterAction::PassOn: return false;
        case EnterAction::NextColumn: selectNextGridColumn(active); return false;
        case EnterAction::NextControl: focusNextChild(); return true;
    }
    return false;
}

void TCF_Global_Form7::selectNextGridColumn(QWidget* grid) {
    auto* view = static_cast<QTableView*>(grid);
    QAbstractItemModel* model = view->model();
    if (!model || model->rowCount() == 0) return;
    const QModelIndex current = view->currentIndex();
    const int row = current.isValid() ? current.row() : 0;
    const int column = nextGridColumn(current.isValid() ? current.column() : -1, model->columnCount());
    view->setCurrentIndex(model->index(row, column));
}

void TCF_Global_Form7::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        cascadeOverOpenForms();
        keepOnScreen();
    }
    QDialog::showEvent(event);
}

void TCF_Global_Form7::keepOnScreen() {
    // A form placed for a small screen scale may reach past the screen's
    // right or bottom edge at a larger one.
    if (!screen()) return;
    const QRect room = screen()->availableGeometry();
    QPoint place = pos();
    place.setX(std::max(room.left(), std::min(place.x(), room.right() + 1 - frameGeometry().width())));
    place.setY(std::max(room.top(), std::min(place.y(), room.bottom() + 1 - frameGeometry().height())));
    if (place != pos()) move(place);
}

void TCF_Global_Form7::cascadeOverOpenForms() {
    constexpr int kStep = 24;
    auto taken = [this](const QPoint& place) {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window != this && window->isVisible() && qobject_cast<TCF_Global_Form7*>(window) &&
                window->pos() == place)
                return true;
        return false;
    };
    QPoint place = pos();
    const QRect room = screen() ? screen()->availableGeometry() : QRect();
    for (int tries = 0; tries < 50 && taken(place); ++tries) {
        place += QPoint(kStep, kStep);
        // Off the screen's bottom or right: start again from its corner.
        if (room.isValid() && !room.contains(QRect(place, frameGeometry().size()))) place = room.topLeft();
    }
    if (place != pos()) move(place);
}

void TCF_Global_Form7::keyPressEvent(QKeyEvent* event) {
    // Esc does not close the form and Enter presses no default button: a
    // derived form binds those keys to commands itself when it wants them.
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter: event->ignore(); return;
        default: QDialog::keyPressEvent(event);
    }
}

}  // namespace norva::forms
