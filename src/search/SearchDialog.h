#pragma once

#include <string>

#include <QDialog>

#include "db/ClientDataSet.h"
#include "db/DataSource.h"
#include "db/Provider.h"
#include "db/Query.h"
#include "forms/MessageBox.h"

class QAction;
class QComboBox;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTableView;
class QToolButton;

namespace norva::search {

class DataSetTableModel;

// The widgets both search forms hold under the same names.
struct SearchWidgets {
    QToolButton* B_OK;
    QToolButton* B_Cancela;
    QToolButton* B_Localiza;
    QToolButton* B_Tabela;
    QLineEdit* Word_Search;
    QComboBox* ComboBox1;  // the column searched
    QComboBox* ComboBox2;  // the comparison
    QRadioButton* RadioMinuscula;
    QRadioButton* RadioIdentico;
    QTableView* grid;
};

// What the single- and the multiple-choice search dialogs share: the query
// chain behind the grid, the two pop-up menus with their shortcuts, the word
// search line and the commands that act the same in both.
class SearchDialog : public QDialog {
    Q_OBJECT
public:
    ~SearchDialog() override;

    // The query chain: query -> dspMain -> cdsMain -> DataSource1 -> grid.
    // query runs on the data module's main connection.
    db::Query query;
    db::Provider dspMain;
    db::ClientDataSet cdsMain;
    db::DataSource DataSource1;

    // 1 when opened for a word search, 0 otherwise; FormShow reads it.
    int Tag = 0;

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
    virtual void B_LocalizaClick() = 0;
    virtual void OK1Click();
    virtual void Cancela1Click();
    virtual void Pesquisar1Click();
    virtual void Localizar1Click();
    virtual void Word_SearchChange();
    // Key is a virtual-key code (13 is Enter). The word field's menu takes
    // Enter first, so typing never reaches this; callers may.
    virtual bool Word_SearchKeyDown(int Key);
    virtual void FormShow() = 0;

protected:
    explicit SearchDialog(QWidget* parent);

    // Called by the dialog once its form is set up and its grid has the
    // model: the common looks, the menus and the common handlers.
    void attachForm(const SearchWidgets& widgets, int width, int height);

    // A handler of the derived dialog as a slot: it runs the way the
    // module's windows run their handlers.
    template <class Dialog>
    auto handler(void (Dialog::*member)()) {
        return [this, member] { forms::runHandler([this, member] { (static_cast<Dialog*>(this)->*member)(); }); };
    }

    // The filter line for what the user typed, with the chosen column,
    // comparison and letter case.
    std::string typedFilterLine() const;

    // Between the dialog being shown and FormShow: a chance to lay out the
    // grid at its real size.
    virtual void beforeFormShow() {}
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    DataSetTableModel* model_ = nullptr;

private:
    void buildMenus();
    void connectCommonHandlers();

    SearchWidgets widgets_{};
};

}  // namespace norva::search
