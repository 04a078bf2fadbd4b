#include "search/SearchDialog.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>

#include "data/U_Global_Library.h"
#include "forms/ModuleFont.h"
#include "forms/QtTranslation.h"
#include "search/ComboWidth.h"
#include "search/DataSetTableModel.h"
#include "search/SearchSql.h"

namespace norva::search {

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

}  // namespace

SearchDialog::SearchDialog(QWidget* parent) : QDialog(parent) {
    forms::markModuleWindow(this);
    forms::registerModuleFont();
    query.setName("query");
    if (data::Global_Library) query.setConnection(&data::Global_Library->DBXConnection);
    dspMain.setName("dspMain");
    dspMain.setDataSet(&query);
    cdsMain.setName("cdsMain");
    cdsMain.setProviderName("dspMain");
    cdsMain.setProvider(&dspMain);
    DataSource1.setName("DataSource1");
    DataSource1.setDataSet(&cdsMain);
    model_ = new DataSetTableModel(cdsMain, this);
}

SearchDialog::~SearchDialog() {
    // The model listens to cdsMain; it must go before the table does.
    delete model_;
    model_ = nullptr;
}

void SearchDialog::attachForm(const SearchWidgets& widgets, int width, int height) {
    widgets_ = widgets;
    forms::useModuleFont(this);
    // 81 pixels cut "Contendo" and "Finalizado" in the plant's fonts.
    fitComboToItems(widgets_.ComboBox2, 81);
    setFixedSize(width, height);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    widgets_.B_Tabela->hide();
    buildMenus();
    connectCommonHandlers();
}

void SearchDialog::buildMenus() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Pesquisar1 = PopupMenu1->addAction(QStringLiteral("&Localizar"));
    Pesquisar1->setObjectName("Pesquisar1");
    Pesquisar1->setShortcut(Qt::Key_F3);
    N1 = PopupMenu1->addSeparator();
    N1->setObjectName("N1");
    OK1 = PopupMenu1->addAction(QStringLiteral("OK"));
    OK1->setObjectName("OK1");
    OK1->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    Cancela1 = PopupMenu1->addAction(QStringLiteral("Cancela"));
    Cancela1->setObjectName("Cancela1");
    Cancela1->setShortcut(Qt::Key_Escape);
    // The shortcuts work anywhere in the dialog, not only while the menu is up.
    addActions({Pesquisar1, OK1, Cancela1});

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    Localizar1 = PopupMenu2->addAction(QStringLiteral("Localizar"));
    Localizar1->setObjectName("Localizar1");
    // Shown in the menu only: the word field's own key filter takes Enter.
    Localizar1->setShortcut(Qt::Key_Return);
}

void SearchDialog::connectCommonHandlers() {
    using Self = SearchDialog;
    connect(widgets_.B_OK, &QToolButton::clicked, this, handler(&Self::B_OKClick));
    connect(widgets_.B_Cancela, &QToolButton::clicked, this, handler(&Self::B_CancelaClick));
    connect(widgets_.B_Localiza, &QToolButton::clicked, this, handler(&Self::B_LocalizaClick));
    connect(Pesquisar1, &QAction::triggered, this, handler(&Self::Pesquisar1Click));
    connect(OK1, &QAction::triggered, this, handler(&Self::OK1Click));
    connect(Cancela1, &QAction::triggered, this, handler(&Self::Cancela1Click));
    connect(Localizar1, &QAction::triggered, this, handler(&Self::Localizar1Click));
    connect(widgets_.Word_Search, &QLineEdit::textChanged, this, handler(&Self::Word_SearchChange));

    auto popup = [](QWidget* owner, QMenu* menu) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, menu,
                [owner, menu](const QPoint& at) { menu->popup(owner->mapToGlobal(at)); });
    };
    popup(this, PopupMenu1);
    popup(widgets_.grid, PopupMenu1);
    popup(widgets_.Word_Search, PopupMenu2);
    widgets_.Word_Search->installEventFilter(this);
}

void SearchDialog::B_OKClick() { done(QDialog::Accepted); }

void SearchDialog::B_CancelaClick() { done(QDialog::Rejected); }

void SearchDialog::OK1Click() { B_OKClick(); }

void SearchDialog::Cancela1Click() { B_CancelaClick(); }

void SearchDialog::Pesquisar1Click() { B_LocalizaClick(); }

void SearchDialog::Localizar1Click() {
    // A search that leaves several rows ends silently; the user still wants
    // to pick among them in the grid.
    try {
        B_LocalizaClick();
    } catch (const forms::SilentAbort&) {
        widgets_.grid->setFocus();
        throw;
    }
    widgets_.grid->setFocus();
}

void SearchDialog::Word_SearchChange() { widgets_.B_Localiza->setEnabled(!widgets_.Word_Search->text().isEmpty()); }

bool SearchDialog::Word_SearchKeyDown(int Key) {
    if (Key != 13) return false;
    B_LocalizaClick();
    return true;
}

std::string SearchDialog::typedFilterLine() const {
    const CaseOption option = widgets_.RadioMinuscula->isChecked()  ? CaseOption::Minusculas
                              : widgets_.RadioIdentico->isChecked() ? CaseOption::Identico
                                                                    : CaseOption::Maiusculas;
    return filterLine(option, widgets_.ComboBox1->currentText().toStdString(),
                      widgets_.ComboBox2->currentText().toStdString(), widgets_.Word_Search->text().toStdString());
}

void SearchDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    beforeFormShow();
    forms::runHandler([this] { FormShow(); });
}

bool SearchDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widgets_.Word_Search &&
        (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (isEnter(key->key()) && key->modifiers() == Qt::NoModifier) {
            // The word field's own menu takes Enter before the dialog's OK.
            event->accept();
            if (event->type() == QEvent::KeyPress) Localizar1->trigger();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace norva::search
