#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QDialog>

#include "forms/FieldFlags.h"

class QKeyEvent;
class QFrame;

namespace Ui {
class TCF_Global_Form7;
}

namespace norva::forms {

// Base of the module's working forms: a white tool-bar strip across the top
// for the derived form's command buttons, and Enter moving to the next field
// (in memos too, and column by column in data grids).
class TCF_Global_Form7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Global_Form7(QWidget* parent = nullptr);
    ~TCF_Global_Form7() override;

    // The strip's tool bar. Derived forms add their command buttons with
    // addToToolBar, which lines them up left to right after what is there.
    QFrame* ToolBar1() const;
    void addToToolBar(QWidget* widget);

    // Field flag preparation before a provider applies changes (FieldFlags.h).
    void SetFlagField(db::DataSet& DataSet, const std::vector<std::string>& Field, db::ProviderFlags Flags) {
        forms::SetFlagField(DataSet, Field, Flags);
    }
    void SetFlagKey(db::DataSet& DataSet, const std::vector<std::string>& Keys) { forms::SetFlagKey(DataSet, Keys); }

protected:
    // Sees every key typed anywhere on the form before the focused control
    // does. Returns true when the key was consumed.
    virtual bool FormKeyPress(QObject* Sender, QKeyEvent* Key);

    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // A form opened while another of the module's forms stands at the same
    // place steps down and right of it, so both can be seen.
    void showEvent(QShowEvent* event) override;

    // Forms are not resizable; derived forms choose their own size.
    void setClientSize(int width, int height);

    Ui::TCF_Global_Form7& globalUi() { return *ui_; }

private:
    void selectNextGridColumn(QWidget* grid);
    void cascadeOverOpenForms();
    void keepOnScreen();

    std::unique_ptr<Ui::TCF_Global_Form7> ui_;
};

}  // namespace norva::forms
