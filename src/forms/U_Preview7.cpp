#include "forms/U_Preview7.h"

#include <algorithm>

#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QToolButton>

#include "forms/MessageBox.h"
#include "forms/ModuleFont.h"
#include "forms/NumEdit.h"
#include "forms/Pictograms.h"
#include "forms/QtTranslation.h"
#include "report/PageViewer.h"
#include "report/Report.h"
#include "ui_U_Preview7.h"

namespace norva::forms {

namespace {

// The conversion error the platform gives for a text that is no integer.
class ConversionError : public std::runtime_error {
public:
    explicit ConversionError(const QString& text)
        : std::runtime_error(QStringLiteral("'%1' não é um número de página válido (campo \"Ir para a página\").")
                                 .arg(text)
                                 .toStdString()) {}
};

// Wide enough for the page numbers of a plant's day in the field's display
// form (four digits with a group separator), whatever the font.
int pageFieldWidth(const QLineEdit& field) {
    const QString widest = field.locale().toString(9999);
    const int frame = field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &field);
    const QMargins text = field.textMargins();
    // QLineEdit keeps 2 pixels of its own on each side of the text.
    return std::max(34, field.fontMetrics().horizontalAdvance(widest) + 2 * frame + text.left() + text.right() + 4 + 4);
}

bool isMenuShortcut(const QKeyEvent* key) {
    const QKeySequence pressed(key->keyCombination());
    for (const QKeySequence& s : {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::CTRL | Qt::Key_G),
                                  QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::Key_Escape)})
        if (s == pressed) return true;
    return false;
}

}  // namespace

TCF_Preview7::TCF_Preview7(QWidget* owner) : QDialog(owner), ui(std::make_unique<Ui::TCF_Preview7>()) {
    markModuleWindow(this);
    registerModuleFont();
    ui->setupUi(this);
    useModuleFont(this);
    ui->ppViewer1->setDeadSpace(30);
    ui->ppViewer1->setPageColor(palette().color(QPalette::Base));
    ui->ppViewer1->setZoomMode(report::PageViewer::ZoomMode::PageWidth);

    TNumEdit* field = ui->NumEdit1;
    field->SetAlignment(TNumEdit::taCenter);
    field->SetDecimals(0);
    field->SetShowSeparator(true);
    field->SetValue(1);
    field->setFixedWidth(pageFieldWidth(*field));
    field->installEventFilter(this);

    QStyle* s = style();
    ui->B_Sair->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));
    ui->B_Imprime->setIcon(printerPictogram());
    ui->SpeedButton3->setIcon(s->standardIcon(QStyle::SP_MediaSkipBackward));
    ui->SpeedButton4->setIcon(s->standardIcon(QStyle::SP_MediaSeekBackward));
    ui->SpeedButton5->setIcon(s->standardIcon(QStyle::SP_MediaSeekForward));
    ui->SpeedButton6->setIcon(s->standardIcon(QStyle::SP_MediaSkipForward));

    // Tab goes round the page field, the zoom list and the pages; the tool
    // buttons are clicked, never tabbed to.
    for (QToolButton* button :
         {ui->B_Sair, ui->B_Imprime, ui->SpeedButton3, ui->SpeedButton4, ui->SpeedButton5, ui->SpeedButton6})
        button->setFocusPolicy(Qt::NoFocus);
    ui->ppViewer1->setFocusPolicy(Qt::StrongFocus);
    setTabOrder(ui->NumEdit1, ui->AdrockComboBox1);
    setTabOrder(ui->AdrockComboBox1, ui->ppViewer1);

    layoutPump_ = new QTimer(this);
    layoutPump_->setInterval(0);
    connect(layoutPump_, &QTimer::timeout, this, &TCF_Preview7::layOutNextPage);

    buildMenu();
    connectHandlers();
}

TCF_Preview7::~TCF_Preview7() = default;

void TCF_Preview7::buildMenu() {
    PopupMenu1_ = new QMenu(this);
    PopupMenu1_->setObjectName(QStringLiteral("PopupMenu1"));
    auto add = [&](const char* name, const QString& caption, QKeySequence shortcut,
                   void (TCF_Preview7::*handler)(QObject*)) {
        QAction* action = PopupMenu1_->addAction(caption);
        action->setObjectName(QLatin1String(name));
        action->setShortcut(shortcut);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);  // the window's own: works whichever control has the focus
        connect(action, &QAction::triggered, this,
                [this, action, handler] { runHandler([&] { (this->*handler)(action); }); });
        return action;
    };
    Imprime1_ =
        add("Imprime1", QStringLiteral("Imprime"), QKeySequence(Qt::CTRL | Qt::Key_P), &TCF_Preview7::Imprime1Click);
    PopupMenu1_->addSeparator()->setObjectName(QStringLiteral("N1"));
    Irparapgina1_ = add("Irparapgina1", QStringLiteral("Ir para página ..."), QKeySequence(Qt::CTRL | Qt::Key_G),
                        &TCF_Preview7::Irparapgina1Click);
    Zoom1_ = add("Zoom1", QStringLiteral("Zoom"), QKeySequence(Qt::CTRL | Qt::Key_Z), &TCF_Preview7::Zoom1Click);
    PopupMenu1_->addSeparator()->setObjectName(QStringLiteral("N3"));
    Sair1_ = add("Sair1", QStringLiteral("Sair"), QKeySequence(Qt::Key_Escape), &TCF_Preview7::Sair1Click);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { PopupMenu1_->popup(mapToGlobal(at)); });
}

void TCF_Preview7::connectHandlers() {
    auto bind = [this](QToolButton* button, void (TCF_Preview7::*handler)(QObject*)) {
        connect(button, &QToolButton::clicked, this,
                [this, button, handler] { runHandler([&] { (this->*handler)(button); }); });
    };
    bind(ui->B_Sair, &TCF_Preview7::B_SairClick);
    bind(ui->B_Imprime, &TCF_Preview7::B_ImprimeClick);
    bind(ui->SpeedButton3, &TCF_Preview7::SpeedButton3Click);
    bind(ui->SpeedButton4, &TCF_Preview7::SpeedButton4Click);
    bind(ui->SpeedButton5, &TCF_Preview7::SpeedButton5Click);
    bind(ui->SpeedButton6, &TCF_Preview7::SpeedButton6Click);
    connect(ui->ppViewer1, &report::PageViewer::pageChanged, this, [this] { ppViewer1PageChange(ui->ppViewer1); });
    connect(ui->ppViewer1, &report::PageViewer::statusChanged, this, [this] { ppViewer1StatusChange(ui->ppViewer1); });
    connect(ui->AdrockComboBox1, &QComboBox::currentIndexChanged, this,
            [this] { runHandler([&] { AdrockComboBox1Change(ui->AdrockComboBox1); }); });
}

report::PageViewer* TCF_Preview7::ppViewer1() const { return ui->ppViewer1; }
TNumEdit* TCF_Preview7::NumEdit1() const { return ui->NumEdit1; }
QComboBox* TCF_Preview7::AdrockComboBox1() const { return ui->AdrockComboBox1; }
QLabel* TCF_Preview7::L_Status() const { return ui->L_Status; }
QToolButton* TCF_Preview7::B_Sair() const { return ui->B_Sair; }
QToolButton* TCF_Preview7::B_Imprime() const { return ui->B_Imprime; }

void TCF_Preview7::attach(report::Report& Report) { ui->ppViewer1->setReport(&Report); }

void TCF_Preview7::Execute(report::Report& Report) {
    attach(Report);
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
}

void TCF_Preview7::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) return;
    FormShow(this);
    // The page field is the first control that takes the focus; entering it
    // renders. Rendering here as well makes the first page ready before the
    // user can page, even where no window gets the focus.
    ui->NumEdit1->setFocus(Qt::OtherFocusReason);
    NumEdit1Enter(ui->NumEdit1);
}

void TCF_Preview7::hideEvent(QHideEvent* event) {
    // A closed window lays out no more pages; the next showing starts again.
    layoutPump_->stop();
    QDialog::hideEvent(event);
}

bool TCF_Preview7::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->NumEdit1) {
        switch (event->type()) {
            case QEvent::FocusIn: NumEdit1Enter(ui->NumEdit1); break;
            case QEvent::FocusOut:
                // As the field itself: switching windows, opening a menu or a
                // dialog, or the window closing is no leaving the field, and must
                // not repeat the go-to (or its error) that Enter already ran.
                if (leavesPageField(*static_cast<QFocusEvent*>(event))) runHandler([&] { NumEdit1Exit(ui->NumEdit1); });
                break;
            case QEvent::ShortcutOverride:
                // The edit would claim Ctrl+Z (undo) for itself; the menu's
                // shortcuts win in this window.
                if (isMenuShortcut(static_cast<QKeyEvent*>(event))) {
                    event->ignore();
                    return true;
                }
                break;
            case QEvent::KeyPress: {
                auto* key = static_cast<QKeyEvent*>(event);
                runHandler([&] { NumEdit1KeyDown(ui->NumEdit1, key->key(), key->modifiers()); });
                break;
            }
            default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TCF_Preview7::FormShow(QObject*) {
    Executed = false;
    const QSignalBlocker quiet(ui->AdrockComboBox1);
    ui->AdrockComboBox1->setCurrentIndex(0);
}

void TCF_Preview7::NumEdit1Enter(QObject*) {
    if (Executed) return;
    Executed = true;
    runHandler([&] { ui->ppViewer1->beginRender(); });
    if (ui->ppViewer1->rendering()) layoutPump_->start();
}

void TCF_Preview7::layOutNextPage() {
    bool more = false;
    runHandler([&] { more = ui->ppViewer1->renderNextPage(); });
    if (!more) layoutPump_->stop();
}

bool TCF_Preview7::leavesPageField(const QFocusEvent& event) const {
    const Qt::FocusReason reason = event.reason();
    return isVisible() && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

void TCF_Preview7::goToPageInField() {
    const double value = ui->NumEdit1->Value();
    const QString text = QString::number(value, 'g', 15);
    bool ok = false;
    const int page = text.toInt(&ok);
    if (!ok) {
        // The refused number does not stay in the field beside a status line
        // that names another page.
        ui->NumEdit1->SetValue(ui->ppViewer1->absolutePageNo());
        throw ConversionError(text);
    }
    ui->ppViewer1->gotoPage(page);
    // The viewer may stay where it was (a page beyond the last): the field
    // shows the page on screen, not the number typed.
    ui->NumEdit1->SetValue(ui->ppViewer1->absolutePageNo());
}

void TCF_Preview7::NumEdit1Exit(QObject*) { goToPageInField(); }

void TCF_Preview7::NumEdit1KeyDown(QObject*, int Key, Qt::KeyboardModifiers Shift) {
    report::PageViewer* viewer = ui->ppViewer1;
    QScrollBar* vertical = viewer->verticalScrollBar();
    QScrollBar* horizontal = viewer->horizontalScrollBar();
    const int step = vertical->singleStep();
    const bool onlyCtrl = (Shift & ~Qt::KeypadModifier) == Qt::ControlModifier;
    switch (Key) {
        case Qt::Key_Return:
        case Qt::Key_Enter: goToPageInField(); break;
        case Qt::Key_PageUp:
            if (vertical->value() != 0) {
                vertical->setValue(vertical->value() - 10 * step);
            } else {
                viewer->priorPage();
                vertical->setValue(vertical->maximum());
            }
            break;
        case Qt::Key_PageDown:
            if (vertical->value() == vertical->maximum()) {
                viewer->nextPage();
                vertical->setValue(0);
            } else {
                vertical->setValue(vertical->value() + 10 * step);
            }
            break;
        case Qt::Key_End:
            if (onlyCtrl)
                viewer->lastPage();
            else
                vertical->setValue(vertical->maximum());
            break;
        case Qt::Key_Home:
            if (onlyCtrl)
                viewer->firstPage();
            else
                vertical->setValue(0);
            break;
        case Qt::Key_Left: horizontal->setValue(horizontal->value() - horizontal->singleStep()); break;
        case Qt::Key_Right: horizontal->setValue(horizontal->value() + horizontal->singleStep()); break;
        case Qt::Key_Up: vertical->setValue(vertical->value() - step); break;
        case Qt::Key_Down: vertical->setValue(vertical->value() + step); break;
        default: break;
    }
}

void TCF_Preview7::ppViewer1PageChange(QObject*) { ui->NumEdit1->SetValue(ui->ppViewer1->absolutePageNo()); }

void TCF_Preview7::ppViewer1StatusChange(QObject*) { ui->L_Status->setText(ui->ppViewer1->statusText()); }

void TCF_Preview7::AdrockComboBox1Change(QObject*) {
    using Zoom = report::PageViewer::ZoomMode;
    report::PageViewer* viewer = ui->ppViewer1;
    const QString item = ui->AdrockComboBox1->currentText();
    if (item == QStringLiteral("Largura da Página")) {
        viewer->setZoomMode(Zoom::PageWidth);
    } else if (item == QStringLiteral("Página Inteira")) {
        viewer->setZoomMode(Zoom::WholePage);
    } else if (item == QStringLiteral("Tamanho Normal")) {
        viewer->setZoomPercentage(100);
    } else if (item.endsWith(QLatin1Char('%'))) {
        bool ok = false;
        const int percent = item.chopped(1).toInt(&ok);
        if (ok) viewer->setZoomPercentage(percent);
    }
    ui->NumEdit1->setFocus(Qt::OtherFocusReason);
}

void TCF_Preview7::SpeedButton3Click(QObject*) { ui->ppViewer1->firstPage(); }
void TCF_Preview7::SpeedButton4Click(QObject*) { ui->ppViewer1->priorPage(); }
void TCF_Preview7::SpeedButton5Click(QObject*) { ui->ppViewer1->nextPage(); }
void TCF_Preview7::SpeedButton6Click(QObject*) { ui->ppViewer1->lastPage(); }
void TCF_Preview7::B_ImprimeClick(QObject*) { ui->ppViewer1->print(); }
void TCF_Preview7::B_SairClick(QObject*) { close(); }
void TCF_Preview7::Imprime1Click(QObject*) { ui->B_Imprime->click(); }
void TCF_Preview7::Irparapgina1Click(QObject*) { ui->NumEdit1->setFocus(Qt::ShortcutFocusReason); }
void TCF_Preview7::Zoom1Click(QObject*) { ui->AdrockComboBox1->setFocus(Qt::ShortcutFocusReason); }
void TCF_Preview7::Sair1Click(QObject*) { ui->B_Sair->click(); }

}  // namespace norva::forms
