#include "search/C_PesquisaGlobal7.h"

#include "search/ComboWidth.h"

#include <cctype>

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QStyle>

#include "data/U_Global_Library.h"
#include "db/SqlQuote.h"
#include "forms/MessageBox.h"
#include "search/DataSetTableModel.h"
#include "search/SearchSql.h"
#include "search/WaitCursor.h"
#include "ui_C_PesquisaGlobal7.h"

namespace norva::search {

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

namespace {

bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

std::string upperAscii(std::string text)
{
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* parent)
    : QDialog(parent), ui_(std::make_unique<Ui::TF_PesquisaGlobal7>())
{
    ui_->setupUi(this);
    // 81 pixels cut "Contendo" and "Finalizado" in the plant's fonts.
    fitComboToItems(ui_->ComboBox2, 81);
    setFixedSize(506, 360);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
    ui_->B_Tabela->hide();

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
    ui_->DBGrid1->setModel(model_);
    QFont titleFont = ui_->DBGrid1->horizontalHeader()->font();
    titleFont.setBold(true);
    ui_->DBGrid1->horizontalHeader()->setFont(titleFont);
    ui_->DBGrid1->horizontalHeader()->setSectionsClickable(true);
    ui_->DBGrid1->horizontalHeader()->setHighlightSections(true);
    cdsMain.onAfterOpen([this](db::DataSet&) { cdsMainAfterOpen(); });

    buildMenus();
    connectHandlers();
    ui_->Word_Search->setFocus();
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7()
{
    // The model listens to cdsMain; it must go before the table does.
    delete model_;
    model_ = nullptr;
}

void TF_PesquisaGlobal7::buildMenus()
{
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

void TF_PesquisaGlobal7::connectHandlers()
{
    auto run = [this](void (TF_PesquisaGlobal7::*handler)()) {
        return [this, handler] { forms::runHandler([this, handler] { (this->*handler)(); }); };
    };
    connect(ui_->B_OK, &QToolButton::clicked, this, run(&TF_PesquisaGlobal7::B_OKClick));
    connect(ui_->B_Cancela, &QToolButton::clicked, this, run(&TF_PesquisaGlobal7::B_CancelaClick));
    connect(ui_->B_Localiza, &QToolButton::clicked, this, run(&TF_PesquisaGlobal7::B_LocalizaClick));
    connect(Pesquisar1, &QAction::triggered, this, run(&TF_PesquisaGlobal7::Pesquisar1Click));
    connect(OK1, &QAction::triggered, this, run(&TF_PesquisaGlobal7::OK1Click));
    connect(Cancela1, &QAction::triggered, this, run(&TF_PesquisaGlobal7::Cancela1Click));
    connect(Localizar1, &QAction::triggered, this, run(&TF_PesquisaGlobal7::Localizar1Click));
    connect(ui_->Word_Search, &QLineEdit::textChanged, this, run(&TF_PesquisaGlobal7::Word_SearchChange));
    connect(ui_->DBGrid1, &QTableView::doubleClicked, this, run(&TF_PesquisaGlobal7::DBGrid1DblClick));
    connect(ui_->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { forms::runHandler([this, column] { DBGrid1TitleClick(column); }); });
    connect(ui_->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && cdsMain.active()) cdsMain.setRecNo(current.row() + 1);
            });
    connect(model_, &DataSetTableModel::reloaded, this, &TF_PesquisaGlobal7::selectFirstRow);

    auto popup = [](QWidget* owner, QMenu* menu) {
        owner->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(owner, &QWidget::customContextMenuRequested, menu,
                [owner, menu](const QPoint& at) { menu->popup(owner->mapToGlobal(at)); });
    };
    popup(this, PopupMenu1);
    popup(ui_->DBGrid1, PopupMenu1);
    popup(ui_->Word_Search, PopupMenu2);
    ui_->Word_Search->installEventFilter(this);
}

db::Variant TF_PesquisaGlobal7::Open(const std::string& SQL, int ResultField, int DefaultField,
                                     int DefaultOperator, pgStyle Style, const std::string& OrderField)
{
    cdsMain.close();
    std::vector<std::string> lines{"SELECT * FROM (", SQL, ")", kWhereMarker, kOrderByMarker};
    if (!OrderField.empty()) lines.push_back("ORDER BY " + db::quoteIdentifier(trimBlanks(OrderField)));
    setQueryLines(std::move(lines));
    cdsMain.open();

    // The data is released however the dialog ends, a bad ResultField included.
    struct CloseOnExit {
        db::ClientDataSet& data;
        ~CloseOnExit() { data.close(); }
    } closeOnExit{cdsMain};

    if (Style == pgWordSearch) {
        ui_->B_Localiza->show();
        ui_->Panel1->show();
        Pesquisar1->setEnabled(true);
        ui_->ComboBox1->clear();
        int rowidEntry = -1;
        for (const auto& field : cdsMain.fields()) {
            if (upperAscii(field->name()) == "ROWID") rowidEntry = ui_->ComboBox1->count();
            ui_->ComboBox1->addItem(QString::fromStdString(field->name()));
        }
        ui_->ComboBox1->setCurrentIndex(DefaultField - 1);
        if (rowidEntry >= 0) ui_->ComboBox1->removeItem(rowidEntry);
        ui_->ComboBox2->setCurrentIndex(DefaultOperator - 1);
        Tag = 1;
    } else {
        ui_->B_Localiza->hide();
        ui_->Panel1->hide();
        Pesquisar1->setEnabled(false);
        Tag = 0;
    }

    if (exec() != QDialog::Accepted) return db::Variant::null();
    return cdsMain.field(size_t(ResultField - 1)).value();
}

void TF_PesquisaGlobal7::B_OKClick() { done(QDialog::Accepted); }

void TF_PesquisaGlobal7::B_CancelaClick() { done(QDialog::Rejected); }

void TF_PesquisaGlobal7::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal7::OK1Click() { B_OKClick(); }

void TF_PesquisaGlobal7::Cancela1Click() { B_CancelaClick(); }

void TF_PesquisaGlobal7::Pesquisar1Click() { B_LocalizaClick(); }

void TF_PesquisaGlobal7::Localizar1Click()
{
    // A search that leaves several rows ends silently; the user still wants
    // to pick one of them in the grid.
    try {
        B_LocalizaClick();
    } catch (const forms::SilentAbort&) {
        ui_->DBGrid1->setFocus();
        throw;
    }
    ui_->DBGrid1->setFocus();
}

void TF_PesquisaGlobal7::Word_SearchChange() { ui_->B_Localiza->setEnabled(!ui_->Word_Search->text().isEmpty()); }

bool TF_PesquisaGlobal7::Word_SearchKeyDown(int Key)
{
    if (Key != 13) return false;
    B_LocalizaClick();
    return true;
}

void TF_PesquisaGlobal7::B_LocalizaClick()
{
    {
        WaitCursor wait;
        const CaseOption option = ui_->RadioMinuscula->isChecked()  ? CaseOption::Minusculas
                                  : ui_->RadioIdentico->isChecked() ? CaseOption::Identico
                                                                    : CaseOption::Maiusculas;
        std::vector<std::string> lines = query.sql();
        placeFilterLine(lines, filterLine(option, ui_->ComboBox1->currentText().toStdString(),
                                          ui_->ComboBox2->currentText().toStdString(),
                                          ui_->Word_Search->text().toStdString()));
        setQueryLines(std::move(lines));
        cdsMain.open();
    }
    const int found = cdsMain.recordCount();
    if (found == 0) return;
    if (found == 1) {
        B_OKClick();
        return;
    }
    cdsMain.first();
    selectFirstRow();
    throw forms::SilentAbort();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int Column)
{
    if (!cdsMain.active() || Column < 0 || size_t(Column) >= cdsMain.fields().size()) return;
    WaitCursor wait;
    std::vector<std::string> lines = query.sql();
    placeSortLine(lines, cdsMain.field(size_t(Column)).name());
    setQueryLines(std::move(lines));
    cdsMain.open();
}

void TF_PesquisaGlobal7::FormShow()
{
    if (Tag == 1) {
        ui_->Word_Search->setFocus();
        ui_->Word_Search->selectAll();
    } else {
        ui_->DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::cdsMainAfterOpen()
{
    for (const auto& field : cdsMain.fields())
        ui_->DBGrid1->setColumnHidden(int(field->index()), upperAscii(field->name()) == "ROWID");
    fitColumnsToGrid();
}

void TF_PesquisaGlobal7::fitColumnsToGrid()
{
    QTableView* grid = ui_->DBGrid1;
    grid->setWordWrap(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->resizeColumnsToContents();
    // Before the first showing the grid has no size of its own yet.
    if (!grid->isVisible()) return;
    const int room = grid->viewport()->width();
    int total = 0;
    int last = -1;
    for (int column = 0; column < model_->columnCount(); ++column) {
        if (grid->isColumnHidden(column)) continue;
        if (grid->columnWidth(column) > room) grid->setColumnWidth(column, room);
        total += grid->columnWidth(column);
        last = column;
    }
    if (last >= 0 && total < room) grid->setColumnWidth(last, grid->columnWidth(last) + room - total);
}

void TF_PesquisaGlobal7::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    fitColumnsToGrid();
    forms::runHandler([this] { FormShow(); });
}

bool TF_PesquisaGlobal7::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui_->Word_Search && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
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

void TF_PesquisaGlobal7::selectFirstRow()
{
    QTableView* grid = ui_->DBGrid1;
    if (!cdsMain.active() || cdsMain.isEmpty()) return;
    grid->setCurrentIndex(model_->index(cdsMain.recNo() - 1, 0));
}

void TF_PesquisaGlobal7::setQueryLines(std::vector<std::string> lines)
{
    cdsMain.close();
    query.setSql(std::move(lines));
}

}  // namespace norva::search
