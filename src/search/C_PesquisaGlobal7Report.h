#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <QStringList>

#include "db/Variant.h"
#include "search/CellColoursDelegate.h"
#include "search/SearchDialog.h"
#include "search/pgStyle.h"

namespace Ui {
class TF_PesquisaGlobal7Report;
}

namespace norva::search {

// What a caller hands the multiple-choice dialog before each Open. Every
// answer but OK, a collected OK answer and a failed Open put it back to its
// reset values (in brackets), so a caller sets what it needs every time.
struct TParametrosPesquisa {
    std::string Sql;                       // the caller's SELECT ("")
    db::Variant ResultField;               // not consulted here (1)
    db::Variant DefaultField;              // 1-based column choice entry searched at first (2)
    db::Variant DefaultOperator;           // 1-based operator entry, 3 is "Contendo" (3)
    std::string nomeCampoAtivo;            // active-flag column; empty: "ATIVO" when the SQL names it ("")
    pgStyle Style = pgWordSearch;          // not consulted: the word search is always offered
    bool utilizaMultiplasSelecao = false;  // check boxes and a list of values (false)
};

// The lookup dialog for picking several rows at once. In multiple selection
// the statement's first column is SEL (0/1, the check mark), the next one the
// value to return, an active-flag column (1 active, 0 inactive) comes last.
// In single choice the first column is the value to return.
class TF_PesquisaGlobal7Report : public SearchDialog {
    Q_OBJECT
public:
    // Grid columns with fixed roles: the check box and the hidden active flag;
    // the nine between them show data.
    static constexpr int grdColunSelecionado = 0;
    static constexpr int grdAtivo = 10;
    static constexpr int kGridColumns = 11;

    explicit TF_PesquisaGlobal7Report(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal7Report() override;

    TParametrosPesquisa parametrosPesquisa;
    // 0-based position of the returned column among the data columns (SEL
    // not counted).
    int ResultField = 0;

    // Shows the dialog over parametrosPesquisa. On OK the chosen values as
    // text (in multiple selection: the single row when there is one, else
    // every checked row, possibly none); nothing on any other answer or when
    // the statement fails to run, which is not reported.
    std::optional<QStringList> Open();

    std::string Predicado(const std::string& operador, const std::string& valor) const;

    Ui::TF_PesquisaGlobal7Report& ui() { return *ui_; }

    virtual void FormCreate();
    void FormShow() override;
    virtual void FormCloseQuery(bool& CanClose);
    // With several rows listed and none ticked, OK would return an empty
    // list and the user's choice would be lost without a word (Enter in the
    // grid after refining a search is OK): the dialog stays open and says
    // how to choose instead.
    void B_OKClick() override;
    void B_LocalizaClick() override;
    virtual void chkAtivosClick();
    virtual void chkInativosClick();
    virtual void cxGrid1DBTableView1DblClick();
    virtual void b_SelecionarTodosClick();
    virtual void b_DesmarcarTodosClick();
    virtual void b_InverterSelecaoClick();
    // The colours of every cell of a grid row.
    virtual CellColours cxGrid1DBTableView1CustomDrawCell(int Row) const;

    void done(int answer) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGrid();
    void connectHandlers();
    void PrepararConsulta();
    void RestaurarParametros();
    std::vector<std::string> wrappedStatement() const;
    void bindDataColumns(bool multiple, int& activeEntry, int& checkEntry);
    void showDataColumns(bool multiple, int entries);
    QStringList collectAnswer();
    bool wouldAnswerNothing();
    void searchAfterBoxClick();
    void setEverySel(int (*newSel)(int oldSel));
    void followDataSetRow();
    // Space ticks or unticks the current row, whichever cell of it is current.
    void toggleCurrentTick();
    // Ticks by the row's returned value, so that a new search, which fetches
    // again, does not drop the choices the user made.
    const db::Field* tickKeyField() const;
    void rememberTicks();
    void restoreTicks();

    std::unique_ptr<Ui::TF_PesquisaGlobal7Report> ui_;
    bool vAtualizandoCheck = false;
    // The search FormShow runs never answers for the user.
    bool vPesquisaDeAbertura = false;
    // Keys ticked during the current opening, also of rows a later search
    // left out.
    std::set<std::string> ticked_;
};

// The module's one instance, created at load and destroyed by LibExit.
extern TF_PesquisaGlobal7Report* F_PesquisaGlobal7Report;

}  // namespace norva::search
