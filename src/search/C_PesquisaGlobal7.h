#pragma once

#include <memory>
#include <string>

#include <QDialog>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/Provider.h"
#include "db/Query.h"
#include "db/Variant.h"
#include "search/pgStyle.h"

class QAction;
class QMenu;

namespace Ui {
class TF_PesquisaGlobal7;
}

namespace norva::search {

class DataSetTableModel;

// The generic lookup dialog for picking one row of any SELECT statement: the
// rows in a read-only grid, narrowed by a word typed against a chosen column
// and re-sorted by a click on a column title; the value of one column of the
// chosen row comes back.
class TF_PesquisaGlobal7 : public QDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Runs SQL and shows its rows modally. ResultField, DefaultField and
    // DefaultOperator are 1-based; DefaultField counts every field of the
    // result (a ROWID included). The result is the chosen row's value of
    // field ResultField, or Null when the user cancels. A ResultField outside
    // the fields fails with the field list's index error on OK.
    db::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator,
                     pgStyle Style, const std::string& OrderField);

    // The query chain: query -> dspMain -> cdsMain -> DataSource1 -> DBGrid1.
    // query runs on the data module's main connection.
    db::Query query;
    db::Provider dspMain;
    db::ClientDataSet cdsMain;
    db::DataSource DataSource1;

    // 1 when opened for a word search, 0 otherwise; FormShow reads it.
    int Tag = 0;

    Ui::TF_PesquisaGlobal7& ui() { return *ui_; }
    QMenu* PopupMenu1 = nullptr;
    QMenu* PopupMenu2 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* N1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QAction* Localizar1 = nullptr;
    DataSetTableModel* gridModel() const { return model_; }

    // Handlers; a command's click runs even while its button is disabled.
    virtual void B_OKClick();
    virtual void B_CancelaClick();
    virtual void B_LocalizaClick();
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(int Column);
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Pesquisar1Click();
    virtual void Localizar1Click();
    virtual void Word_SearchChange();
    // Key is a virtual-key code (13 is Enter). The word field's menu takes
    // Enter first, so typing never reaches this; callers may.
    virtual bool Word_SearchKeyDown(int Key);
    virtual void FormShow();
    virtual void cdsMainAfterOpen();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Columns as wide as their content, the last one taking what is left of
    // the grid, none wider than the grid itself.
    void fitColumnsToGrid();
    void buildMenus();
    void connectHandlers();
    void selectFirstRow();
    void setQueryLines(std::vector<std::string> lines);

    std::unique_ptr<Ui::TF_PesquisaGlobal7> ui_;
    DataSetTableModel* model_ = nullptr;
};

// The module's one instance, created at load and destroyed by LibExit.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

}  // namespace norva::search
