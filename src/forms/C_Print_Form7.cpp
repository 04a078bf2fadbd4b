#include "forms/C_Print_Form7.h"

#include <stdexcept>

#include <QLabel>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>

#include "forms/MessageBox.h"
#include "forms/U_Preview7.h"
#include "ui_C_Print_Form7.h"

namespace norva::forms {

namespace {

void paintCaptionNavy(QToolButton* button) {
    // Active and inactive only: a disabled command keeps the greyed caption.
    // The strip is white whatever the desktop's palette, and styles take a
    // flat button's caption from either role.
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::WindowText})
            palette.setColor(group, role, QColor(0, 0, 128));
    button->setPalette(palette);
}

}  // namespace

TCF_Print_Form7::TCF_Print_Form7(QWidget* parent)
    : TCF_Global_Form7(parent), ui_(std::make_unique<Ui::TCF_Print_Form7>()) {
    auto* commands = new QWidget(this);
    ui_->setupUi(commands);
    addToToolBar(commands);
    for (QToolButton* button : {ui_->B_Visualiza, ui_->B_Imprime, ui_->B_Sair}) paintCaptionNavy(button);

    setWindowTitle(QStringLiteral("Relatorio"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setClientSize(481, 199);

    // Attached to no control and to no form: its shortcuts only work on a
    // derived form that attaches it.
    Print_PopupMenu_ = new QMenu(this);
    Print_PopupMenu_->setObjectName(QStringLiteral("Print_PopupMenu"));
    ui_->N2->setSeparator(true);
    Print_PopupMenu_->addActions({ui_->Visualiza1, ui_->Imprime1, ui_->N2, ui_->Sair1});

    EventoVisualizaFilho = [this](QObject* Sender) { B_VisualizaClick(Sender); };
    EventoImprimeFilho = [this](QObject* Sender) { B_ImprimeClick(Sender); };

    connect(ui_->B_Visualiza, &QToolButton::clicked, this,
            [this] { runHandler([this] { ExecutaVisualizaFilho(ui_->B_Visualiza); }); });
    connect(ui_->B_Imprime, &QToolButton::clicked, this,
            [this] { runHandler([this] { ExecutaImprimeFilho(ui_->B_Imprime); }); });
    connect(ui_->B_Sair, &QToolButton::clicked, this, [this] { runHandler([this] { B_SairClick(ui_->B_Sair); }); });
    connect(ui_->Visualiza1, &QAction::triggered, this,
            [this] { runHandler([this] { Visualiza1Click(ui_->Visualiza1); }); });
    connect(ui_->Imprime1, &QAction::triggered, this, [this] { runHandler([this] { Imprime1Click(ui_->Imprime1); }); });
    connect(ui_->Sair1, &QAction::triggered, this, [this] { runHandler([this] { Sair1Click(ui_->Sair1); }); });
}

void TCF_Print_Form7::moduleClosed() {
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (!child->isAncestorOf(ui_->B_Sair)) child->setEnabled(false);
    for (QWidget* button : {static_cast<QWidget*>(ui_->B_Visualiza), static_cast<QWidget*>(ui_->B_Imprime)})
        button->setEnabled(false);
    for (QAction* action : {ui_->Visualiza1, ui_->Imprime1}) action->setEnabled(false);
    auto* line = new QLabel(QStringLiteral("O módulo de relatórios foi fechado. Feche esta janela."), this);
    line->setObjectName(QStringLiteral("L_ModuloFechado"));
    line->setWordWrap(true);
    QPalette red = line->palette();
    red.setColor(QPalette::WindowText, QColor(192, 0, 0));
    line->setPalette(red);
    QFont bold = line->font();
    bold.setBold(true);
    line->setFont(bold);
    addToToolBar(line);
    line->show();  // a child added to a window already shown stays hidden otherwise
}

TCF_Print_Form7::~TCF_Print_Form7() {
    // The dialog holds the printer; it must go first.
    delete PrintDialog1_;
}

QToolButton* TCF_Print_Form7::B_Visualiza() const { return ui_->B_Visualiza; }
QToolButton* TCF_Print_Form7::B_Imprime() const { return ui_->B_Imprime; }
QToolButton* TCF_Print_Form7::B_Sair() const { return ui_->B_Sair; }
QAction* TCF_Print_Form7::Visualiza1() const { return ui_->Visualiza1; }
QAction* TCF_Print_Form7::Imprime1() const { return ui_->Imprime1; }
QAction* TCF_Print_Form7::Sair1() const { return ui_->Sair1; }

QPrintDialog* TCF_Print_Form7::PrintDialog1() {
    if (!PrintDialog1_) {
        printer_ = std::make_unique<QPrinter>();
        PrintDialog1_ = new QPrintDialog(printer_.get(), this);
        PrintDialog1_->setObjectName(QStringLiteral("PrintDialog1"));
        PrintDialog1_->setOption(QAbstractPrintDialog::PrintPageRange, true);
    }
    return PrintDialog1_;
}

void TCF_Print_Form7::setVisible(bool visible) {
    if (visible) ensureCreated();
    TCF_Global_Form7::setVisible(visible);
}

void TCF_Print_Form7::ensureCreated() {
    if (created_) return;
    created_ = true;
    if (!runHandler([this] { FormCreate(this); })) created_ = false;
}

void TCF_Print_Form7::FormCreate(QObject* Sender) { BotaoClicado = false; }

void TCF_Print_Form7::bindClick(QAbstractButton* button, ClickHandler Handler) {
    if (button == ui_->B_Visualiza)
        EventoVisualizaFilho = std::move(Handler);
    else if (button == ui_->B_Imprime)
        EventoImprimeFilho = std::move(Handler);
    else
        throw std::invalid_argument("bindClick: only Visualiza and Imprime run behind the guard");
}

void TCF_Print_Form7::ExecutaVisualizaFilho(QObject* Sender) { runGuarded(EventoVisualizaFilho, Sender); }

void TCF_Print_Form7::ExecutaImprimeFilho(QObject* Sender) { runGuarded(EventoImprimeFilho, Sender); }

void TCF_Print_Form7::runGuarded(const ClickHandler& handler, QObject* Sender) {
    leaveActiveControl();
    if (BotaoClicado) throw SilentAbort();
    BotaoClicado = true;
    struct ResetFlag {
        bool& flag;
        ~ResetFlag() { flag = false; }
    } reset{BotaoClicado};
    if (handler) handler(Sender);
}

void TCF_Print_Form7::leaveActiveControl() {
    // Taking the focus away makes the control run its exit handling, so a
    // value still being typed is committed before the command reads it.
    QWidget* active = focusWidget();
    if (!active) return;
    active->clearFocus();
    // A control that refused to let go (a value out of its range) has
    // already told the user; the command must not run on that value.
    if (focusWidget()) throw SilentAbort();
}

void TCF_Print_Form7::B_SairClick(QObject* Sender) { close(); }

void TCF_Print_Form7::Visualiza1Click(QObject* Sender) { ui_->B_Visualiza->click(); }

void TCF_Print_Form7::Imprime1Click(QObject* Sender) { ui_->B_Imprime->click(); }

void TCF_Print_Form7::Sair1Click(QObject* Sender) { ui_->B_Sair->click(); }

void TCF_Print_Form7::B_ConfiguraClick(QObject* Sender) { PrintDialog1()->exec(); }

void TCF_Print_Form7::Preview(QObject* Sender, report::Report& Report) {
    // A top-level window of the application rather than a child of this
    // form; deleted later, once the events of its closing are done with it.
    auto* window = new TCF_Preview7(nullptr);
    struct DeferredRelease {
        TCF_Preview7* window;
        ~DeferredRelease() { window->deleteLater(); }
    } release{window};
    window->Execute(Report);
}

void TCF_Print_Form7::ToolButton6Click(QObject* Sender) { close(); }

}  // namespace norva::forms
