#pragma once

#include <memory>
#include <string>

#include "db/Variant.h"
#include "search/SearchDialog.h"
#include "search/pgStyle.h"

namespace Ui {
class TF_PesquisaGlobal7;
}

namespace norva::search {

// The generic lookup dialog for picking one row of any SELECT statement: the
// rows in a read-only grid, narrowed by a word typed against a chosen column
// and re-sorted by a click on a column title; the value of one column of the
// chosen row comes back.
class TF_PesquisaGlobal7 : public SearchDialog {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal7(QWidget* parent = nullptr);
    ~TF_PesquisaGlobal7() override;

    // Runs SQL and shows its rows modally. ResultField, DefaultField and
    // DefaultOperator are 1-based; DefaultField counts every field of the
    // result (a ROWID included). The result is the chosen row's value of
    // field ResultField, or Null when the user cancels. A ResultField outside
    // the fields fails with the field list's index error on OK.
    db::Variant Open(const std::string& SQL, int ResultField, int DefaultField, int DefaultOperator, pgStyle Style,
                     const std::string& OrderField);

    Ui::TF_PesquisaGlobal7& ui() { return *ui_; }

    void B_LocalizaClick() override;
    virtual void DBGrid1DblClick();
    virtual void DBGrid1TitleClick(int Column);
    void FormShow() override;
    virtual void cdsMainAfterOpen();

protected:
    void beforeFormShow() override { fitColumnsToGrid(); }

private:
    // Columns as wide as their content, the last one taking what is left of
    // the grid, none wider than the grid itself.
    void fitColumnsToGrid();
    void connectHandlers();
    void selectFirstRow();
    void setQueryLines(std::vector<std::string> lines);

    std::unique_ptr<Ui::TF_PesquisaGlobal7> ui_;
};

// The module's one instance, created at load and destroyed by LibExit.
extern TF_PesquisaGlobal7* F_PesquisaGlobal7;

}  // namespace norva::search
