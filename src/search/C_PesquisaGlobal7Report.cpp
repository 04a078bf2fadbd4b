#include "search/C_PesquisaGlobal7Report.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QStyle>

#include "forms/PartColours.h"
#include "search/DataSetTableModel.h"
#include "search/SearchSql.h"
#include "search/WaitCursor.h"
#include "ui_C_PesquisaGlobal7Report.h"

namespace norva::search {

TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report = nullptr;

namespace {

const char* const kNenhumaSituacao = "Informe uma das situações, \"Ativo\" ou \"Inativo\" !";
const char* const kNenhumaMarcada =
    "Nenhuma linha marcada. Marque as linhas desejadas (clique na caixa ou barra de espaço) e confirme com OK, "
    "ou feche com Cancela.";

QString upper(const std::string& text) { return QString::fromStdString(text).toUpper(); }

// Sets a flag for the length of a scope, also when the scope ends in an error.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }

private:
    bool& flag_;
};

}  // namespace

TF_PesquisaGlobal7Report::TF_PesquisaGlobal7Report(QWidget* parent)
    : SearchDialog(parent), ui_(std::make_unique<Ui::TF_PesquisaGlobal7Report>()) {
    ui_->setupUi(this);
    ui_->b_SelecionarTodos->setIcon(style()->standardIcon(QStyle::SP_DialogApplyButton));
    ui_->b_DesmarcarTodos->setIcon(style()->standardIcon(QStyle::SP_DialogResetButton));
    ui_->b_InverterSelecao->setIcon(style()->standardIcon(QStyle::SP_BrowserReload));

    buildGrid();
    attachForm({ui_->B_OK, ui_->B_Cancela, ui_->B_Localiza, ui_->B_Tabela, ui_->Word_Search, ui_->ComboBox1,
                ui_->ComboBox2, ui_->RadioMinuscula, ui_->RadioIdentico, ui_->cxGrid1},
               526, 380);
    connectHandlers();
    FormCreate();
}

TF_PesquisaGlobal7Report::~TF_PesquisaGlobal7Report() = default;

void TF_PesquisaGlobal7Report::buildGrid() {
    model_->setFixedColumns(kGridColumns);
    model_->setCheckColumn(grdColunSelecionado);
    QTableView* grid = ui_->cxGrid1;
    grid->setModel(model_);
    grid->setItemDelegate(
        new CellColoursDelegate([this](int row) { return cxGrid1DBTableView1CustomDrawCell(row); }, grid));
    QHeaderView* header = grid->horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setSectionResizeMode(grdColunSelecionado, QHeaderView::Fixed);
    grid->setColumnWidth(grdColunSelecionado, 41);
    grid->setColumnHidden(grdAtivo, true);
    grid->installEventFilter(this);
}

void TF_PesquisaGlobal7Report::connectHandlers() {
    using Self = TF_PesquisaGlobal7Report;
    connect(ui_->chkAtivos, &QCheckBox::clicked, this, handler(&Self::chkAtivosClick));
    connect(ui_->chkInativos, &QCheckBox::clicked, this, handler(&Self::chkInativosClick));
    connect(ui_->cxGrid1, &QTableView::doubleClicked, this, handler(&Self::cxGrid1DBTableView1DblClick));
    connect(ui_->b_SelecionarTodos, &QToolButton::clicked, this, handler(&Self::b_SelecionarTodosClick));
    connect(ui_->b_DesmarcarTodos, &QToolButton::clicked, this, handler(&Self::b_DesmarcarTodosClick));
    connect(ui_->b_InverterSelecao, &QToolButton::clicked, this, handler(&Self::b_InverterSelecaoClick));
    connect(ui_->cxGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (current.isValid() && cdsMain.active() && cdsMain.recNo() != current.row() + 1)
                    cdsMain.setRecNo(current.row() + 1);
                ui_->cxGrid1->viewport()->update();
            });
    connect(model_, &DataSetTableModel::reloaded, this, &Self::followDataSetRow);
}

std::optional<QStringList> TF_PesquisaGlobal7Report::Open() {
    std::optional<QStringList> answer;
    // A caller sees any failure here as a cancelled search.
    try {
        TParametrosPesquisa& p = parametrosPesquisa;
        const bool multiple = p.utilizaMultiplasSelecao;
        ui_->pnlMultiplasSelecao->setVisible(multiple);
        ui_->cxGrid1->setColumnHidden(grdColunSelecionado, !multiple);

        if (p.nomeCampoAtivo.empty() && upper(p.Sql).contains(QLatin1String("ATIVO"))) p.nomeCampoAtivo = "ATIVO";
        ui_->pnlAtivo->setVisible(!p.nomeCampoAtivo.empty());
        if (!p.nomeCampoAtivo.empty()) model_->bindColumn(grdAtivo, p.nomeCampoAtivo);

        ticked_.clear();
        PrepararConsulta();
        ui_->B_Localiza->show();
        ui_->Panel1->show();
        Pesquisar1->setEnabled(true);

        int activeEntry = -1;
        int checkEntry = -1;
        bindDataColumns(multiple, activeEntry, checkEntry);
        if (activeEntry >= 0) {
            ui_->ComboBox1->removeItem(activeEntry);
            if (checkEntry > activeEntry) --checkEntry;
        }
        showDataColumns(multiple, ui_->ComboBox1->count());
        if (checkEntry >= 0) ui_->ComboBox1->removeItem(checkEntry);
        ui_->ComboBox1->setCurrentIndex(int(p.DefaultField.asInt64()) - 1);
        ui_->ComboBox2->setCurrentIndex(int(p.DefaultOperator.asInt64()) - 1);

        Tag = 1;
        if (exec() == QDialog::Accepted) {
            answer.emplace();
            *answer = collectAnswer();
            RestaurarParametros();
        }
        cdsMain.close();
    } catch (...) {
        RestaurarParametros();
    }
    return answer;
}

void TF_PesquisaGlobal7Report::bindDataColumns(bool multiple, int& activeEntry, int& checkEntry) {
    const QString active = QString::fromStdString(parametrosPesquisa.nomeCampoAtivo);
    ui_->ComboBox1->clear();
    for (const auto& field : cdsMain.fields()) ui_->ComboBox1->addItem(QString::fromStdString(field->name()));
    for (int i = 0; i < ui_->ComboBox1->count(); ++i) {
        const QString entry = ui_->ComboBox1->itemText(i).toUpper();
        if (entry == active) activeEntry = i;
        if (multiple && entry == QLatin1String("SEL")) checkEntry = i;
        // More columns than the grid has ends Open as a failure.
        model_->bindColumn(multiple ? i : i + 1, cdsMain.field(size_t(i)).name());
    }
}

void TF_PesquisaGlobal7Report::showDataColumns(bool multiple, int entries) {
    QTableView* grid = ui_->cxGrid1;
    // Every call shows the columns it fills: a narrower statement must not
    // leave a later, wider one with columns it cannot see.
    const int firstUnused = multiple ? entries : entries + 1;
    for (int column = grdColunSelecionado + 1; column < grdAtivo; ++column)
        grid->setColumnHidden(column, column >= firstUnused);
    if (multiple) model_->setColumnCaption(grdColunSelecionado, QString());

    QHeaderView* header = grid->horizontalHeader();
    const auto mode = entries > 3 ? QHeaderView::ResizeToContents : QHeaderView::Stretch;
    for (int column = grdColunSelecionado + 1; column < grdAtivo; ++column) header->setSectionResizeMode(column, mode);
}

QStringList TF_PesquisaGlobal7Report::collectAnswer() {
    QStringList values;
    auto value = [this] {
        const int field = ResultField + (parametrosPesquisa.utilizaMultiplasSelecao ? 1 : 0);
        return QString::fromStdString(cdsMain.field(size_t(field)).asString());
    };
    if (!parametrosPesquisa.utilizaMultiplasSelecao) {
        values << value();
    } else if (cdsMain.recordCount() == 1) {
        cdsMain.first();
        values << value();
    } else {
        const db::Field& sel = cdsMain.fieldByName("SEL");
        for (cdsMain.first(); !cdsMain.eof(); cdsMain.next())
            if (sel.asFloat() == 1) values << value();
    }
    return values;
}

bool TF_PesquisaGlobal7Report::wouldAnswerNothing() {
    if (!parametrosPesquisa.utilizaMultiplasSelecao || !cdsMain.active() || cdsMain.recordCount() < 2) return false;
    const int keep = cdsMain.recNo();
    const db::Field& sel = cdsMain.fieldByName("SEL");
    bool ticked = false;
    for (cdsMain.first(); !cdsMain.eof() && !ticked; cdsMain.next()) ticked = sel.asFloat() == 1;
    cdsMain.setRecNo(keep);
    return !ticked;
}

void TF_PesquisaGlobal7Report::B_OKClick() {
    if (wouldAnswerNothing()) {
        forms::showMessage(QString::fromUtf8(kNenhumaMarcada), forms::MessageIcon::Information);
        return;
    }
    SearchDialog::B_OKClick();
}

std::string TF_PesquisaGlobal7Report::Predicado(const std::string& operador, const std::string& valor) const {
    return search::Predicado(operador, valor);
}

void TF_PesquisaGlobal7Report::FormCreate() { RestaurarParametros(); }

void TF_PesquisaGlobal7Report::FormShow() {
    vAtualizandoCheck = false;
    ui_->chkAtivos->setChecked(true);
    ui_->chkInativos->setChecked(false);
    if (Tag == 1) {
        ui_->Word_Search->setFocus();
        ui_->Word_Search->selectAll();
    } else {
        ui_->cxGrid1->setFocus();
    }
    FlagScope opening(vPesquisaDeAbertura);
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::FormCloseQuery(bool& CanClose) {
    if (result() != QDialog::Accepted) RestaurarParametros();
    CanClose = true;
}

void TF_PesquisaGlobal7Report::done(int answer) {
    setResult(answer);
    bool canClose = true;
    FormCloseQuery(canClose);
    if (canClose) QDialog::done(answer);
}

void TF_PesquisaGlobal7Report::B_LocalizaClick() {
    const bool activeBoxes = !ui_->pnlAtivo->isHidden();
    const bool ativos = ui_->chkAtivos->isChecked();
    const bool inativos = ui_->chkInativos->isChecked();
    if (activeBoxes && !ativos && !inativos) {
        forms::showMessage(QString::fromUtf8(kNenhumaSituacao), forms::MessageIcon::Information);
        return;
    }
    {
        std::vector<std::string> lines = wrappedStatement();
        WaitCursor wait;
        placeFilterLine(lines, typedFilterLine());
        if (activeBoxes) {
            const std::string& column = parametrosPesquisa.nomeCampoAtivo;
            lines.push_back(ativos && inativos ? std::string()
                            : ativos           ? " AND " + column + " = 1 "
                                               : " AND " + column + " = 0 ");
        }
        rememberTicks();
        cdsMain.close();
        query.setSql(std::move(lines));
        cdsMain.open();
        restoreTicks();
    }
    if (vAtualizandoCheck || vPesquisaDeAbertura || cdsMain.isEmpty()) return;
    if (cdsMain.recordCount() == 1) {
        B_OKClick();
        return;
    }
    cdsMain.first();
    followDataSetRow();
    throw forms::SilentAbort();
}

const db::Field* TF_PesquisaGlobal7Report::tickKeyField() const {
    if (!parametrosPesquisa.utilizaMultiplasSelecao || !cdsMain.active()) return nullptr;
    const auto& fields = cdsMain.fields();
    for (size_t i = 0; i + 1 < fields.size(); ++i)
        if (upper(fields[i]->name()) == QLatin1String("SEL")) return fields[i + 1].get();
    return nullptr;
}

void TF_PesquisaGlobal7Report::rememberTicks() {
    const db::Field* key = tickKeyField();
    if (!key || cdsMain.isEmpty()) return;
    const int keep = cdsMain.recNo();
    const db::Field& sel = cdsMain.fieldByName("SEL");
    for (cdsMain.first(); !cdsMain.eof(); cdsMain.next()) {
        if (sel.asFloat() == 1)
            ticked_.insert(key->asString());
        else
            ticked_.erase(key->asString());
    }
    cdsMain.setRecNo(keep);
}

void TF_PesquisaGlobal7Report::restoreTicks() {
    const db::Field* key = tickKeyField();
    if (!key || ticked_.empty() || cdsMain.isEmpty()) return;
    for (cdsMain.first(); !cdsMain.eof(); cdsMain.next()) {
        if (!ticked_.count(key->asString())) continue;
        cdsMain.edit();
        cdsMain.fieldByName("SEL").setValue(db::Variant::fromInteger(1));
        cdsMain.post();
    }
    cdsMain.first();
}

void TF_PesquisaGlobal7Report::searchAfterBoxClick() {
    FlagScope updating(vAtualizandoCheck);
    B_LocalizaClick();
}

void TF_PesquisaGlobal7Report::chkAtivosClick() { searchAfterBoxClick(); }

void TF_PesquisaGlobal7Report::chkInativosClick() { searchAfterBoxClick(); }

void TF_PesquisaGlobal7Report::cxGrid1DBTableView1DblClick() {
    if (!cdsMain.active() || cdsMain.isEmpty()) return;
    if (parametrosPesquisa.utilizaMultiplasSelecao) {
        cdsMain.edit();
        cdsMain.fieldByName("SEL").setValue(db::Variant::fromInteger(1));
        cdsMain.post();
    }
    B_OKClick();
}

void TF_PesquisaGlobal7Report::setEverySel(int (*newSel)(int oldSel)) {
    if (!cdsMain.active() || cdsMain.isEmpty()) return;
    const int keep = cdsMain.recNo();
    const db::Field& sel = cdsMain.fieldByName("SEL");
    for (cdsMain.first(); !cdsMain.eof(); cdsMain.next()) {
        cdsMain.edit();
        cdsMain.fieldByName("SEL").setValue(db::Variant::fromInteger(newSel(int(sel.asFloat()))));
        cdsMain.post();
    }
    cdsMain.setRecNo(keep);
}

void TF_PesquisaGlobal7Report::b_SelecionarTodosClick() {
    setEverySel([](int) { return 1; });
}

void TF_PesquisaGlobal7Report::b_DesmarcarTodosClick() {
    setEverySel([](int) { return 0; });
}

void TF_PesquisaGlobal7Report::b_InverterSelecaoClick() {
    setEverySel([](int old) { return old == 0 ? 1 : 0; });
}

CellColours TF_PesquisaGlobal7Report::cxGrid1DBTableView1CustomDrawCell(int Row) const {
    const QTableView* grid = ui_->cxGrid1;
    if (Row == grid->currentIndex().row()) return {Qt::white, QColor(0x0A, 0x24, 0x6A)};
    const bool active =
        ui_->pnlAtivo->isHidden() || model_->fieldText(Row, model_->fieldOfColumn(grdAtivo)) == QLatin1String("1");
    const QColor base = grid->palette().color(QPalette::Base);
    return {forms::readableOn(active ? QColor(Qt::black) : QColor(255, 0, 0), base), base};
}

void TF_PesquisaGlobal7Report::PrepararConsulta() {
    cdsMain.close();
    query.setSql(wrappedStatement());
    cdsMain.open();
}

std::vector<std::string> TF_PesquisaGlobal7Report::wrappedStatement() const {
    return wrapStatement("PesquisaGlobal7Report", parametrosPesquisa.Sql);
}

void TF_PesquisaGlobal7Report::RestaurarParametros() {
    parametrosPesquisa = TParametrosPesquisa{};
    parametrosPesquisa.ResultField = db::Variant::fromByte(1);
    parametrosPesquisa.DefaultField = db::Variant::fromInteger(2);
    parametrosPesquisa.DefaultOperator = db::Variant::fromInteger(3);
}

bool TF_PesquisaGlobal7Report::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui_->cxGrid1 && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Space && key->modifiers() == Qt::NoModifier &&
            parametrosPesquisa.utilizaMultiplasSelecao) {
            toggleCurrentTick();
            return true;
        }
    }
    return SearchDialog::eventFilter(watched, event);
}

void TF_PesquisaGlobal7Report::toggleCurrentTick() {
    const QModelIndex current = ui_->cxGrid1->currentIndex();
    if (!current.isValid()) return;
    const QModelIndex check = model_->index(current.row(), grdColunSelecionado);
    const bool ticked = check.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    model_->setData(check, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

void TF_PesquisaGlobal7Report::followDataSetRow() {
    if (!cdsMain.active() || cdsMain.isEmpty()) return;
    ui_->cxGrid1->setCurrentIndex(model_->index(cdsMain.recNo() - 1, grdColunSelecionado + 1));
}

}  // namespace norva::search
