/*
 * Runs a caller's SELECT in a modal lookup and hands back one value of the chosen row. Open wraps
 * and runs the statement, then waits in exec; meanwhile a word search or a title click takes the
 * query's current lines, places a filter or sort line and reopens the data set. Both go through
 * setQueryLines, which closes cdsMain before the text changes. After a reopening the model's
 * reloaded signal puts the selection back on the current record. Grid selection in turn moves
 * cdsMain, so Open reads its answer from the current record.
 */
#include "search/C_PesquisaGlobal7.h"

#include <cctype>

#include <QHeaderView>

#include "db/SqlQuote.h"
#include "search/DataSetTableModel.h"
#include "search/SearchSql.h"
#include "search/WaitCursor.h"
#include "ui_C_PesquisaGlobal7.h"

namespace norva::search {

TF_PesquisaGlobal7* F_PesquisaGlobal7 = nullptr;

namespace {

std::string upperAscii(std::string text) {
    for (char& c : text) c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

TF_PesquisaGlobal7::TF_PesquisaGlobal7(QWidget* parent)
    : SearchDialog(parent), ui_(std::make_unique<Ui::TF_PesquisaGlobal7>()) {
    ui_->setupUi(this);
    ui_->DBGrid1->setModel(model_);
    QFont titleFont = ui_->DBGrid1->horizontalHeader()->font();
    titleFont.setBold(true);
    ui_->DBGrid1->horizontalHeader()->setFont(titleFont);
    ui_->DBGrid1->horizontalHeader()->setSectionsClickable(true);
    ui_->DBGrid1->horizontalHeader()->setHighlightSections(true);
    cdsMain.onAfterOpen([this](db::DataSet&) { cdsMainAfterOpen(); });

    attachForm({ui_->B_OK, ui_->B_Cancela, ui_->B_Localiza, ui_->B_Tabela, ui_->Word_Search, ui_->ComboBox1,
                ui_->ComboBox2, ui_->RadioMinuscula, ui_->RadioIdentico, ui_->DBGrid1},
               506, 360);
    // connectHandlers needs the selection model that setModel installed above, so the model has to
    // be set first.
    connectHandlers();
    ui_->Word_Search->setFocus();
}

TF_PesquisaGlobal7::~TF_PesquisaGlobal7() = default;

void TF_PesquisaGlobal7::connectHandlers() {
    connect(ui_->DBGrid1, &QTableView::doubleClicked, this, handler(&TF_PesquisaGlobal7::DBGrid1DblClick));
    connect(ui_->DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int column) { forms::runHandler([this, column] { DBGrid1TitleClick(column); }); });
    connect(ui_->DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // Row 0 of the grid is record 1 of the data set. Keeping the two in step lets Open
                // read its result from the row the user selected.
                if (current.isValid() && cdsMain.active()) cdsMain.setRecNo(current.row() + 1);
            });
    connect(model_, &DataSetTableModel::reloaded, this, &TF_PesquisaGlobal7::selectFirstRow);
}

db::Variant TF_PesquisaGlobal7::Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                                     pgStyle Style, const std::string& OrderField) {
    cdsMain.close();
    std::vector<std::string> lines = wrapStatement("PesquisaGlobal7", SQL);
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
        // The choice is made before the ROWID entry goes, since DefaultField counts that field
        // too. With ROWID, CODE and NAME and a DefaultField of 3, index 2 is NAME; removing entry
        // 0 moves the current index to 1, which is still NAME.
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
    // ResultField 1 means index 0. The returned Variant is built before closeOnExit closes the
    // data, so the value is read while the record is still there.
    return cdsMain.field(size_t(ResultField - 1)).value();
}

void TF_PesquisaGlobal7::DBGrid1DblClick() { B_OKClick(); }

void TF_PesquisaGlobal7::B_LocalizaClick() {
    {
        WaitCursor wait;
        std::vector<std::string> lines = query.sql();
        placeFilterLine(lines, typedFilterLine());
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
    // Several rows leave the choice to the user. Leaving by exception also stops the code that
    // called this method, where the returns above let it go on.
    throw forms::SilentAbort();
}

void TF_PesquisaGlobal7::DBGrid1TitleClick(int Column) {
    if (!cdsMain.active() || Column < 0 || size_t(Column) >= cdsMain.fields().size()) return;
    WaitCursor wait;
    std::vector<std::string> lines = query.sql();
    placeSortLine(lines, cdsMain.field(size_t(Column)).name());
    setQueryLines(std::move(lines));
    cdsMain.open();
}

void TF_PesquisaGlobal7::FormShow() {
    if (Tag == 1) {
        ui_->Word_Search->setFocus();
        ui_->Word_Search->selectAll();
    } else {
        ui_->DBGrid1->setFocus();
    }
}

void TF_PesquisaGlobal7::cdsMainAfterOpen() {
    // The grid forgets its hidden columns when the model resets for a new result, so a ROWID
    // column is hidden again after an open.
    for (const auto& field : cdsMain.fields())
        ui_->DBGrid1->setColumnHidden(int(field->index()), upperAscii(field->name()) == "ROWID");
    fitColumnsToGrid();
}

void TF_PesquisaGlobal7::fitColumnsToGrid() {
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
    // The last visible column takes the rest: with 500 of room and widths of 100, 150 and 120, the
    // total is 370 and the last one grows to 250.
    if (last >= 0 && total < room) grid->setColumnWidth(last, grid->columnWidth(last) + room - total);
}

void TF_PesquisaGlobal7::selectFirstRow() {
    QTableView* grid = ui_->DBGrid1;
    if (!cdsMain.active() || cdsMain.isEmpty()) return;
    // recNo counts from 1 and model rows from 0. The row selected is the current record's, so code
    // that wants the top row calls first() beforehand.
    grid->setCurrentIndex(model_->index(cdsMain.recNo() - 1, 0));
}

void TF_PesquisaGlobal7::setQueryLines(std::vector<std::string> lines) {
    cdsMain.close();
    query.setSql(std::move(lines));
}

}  // namespace norva::search
