#pragma once

#include <functional>
#include <memory>

#include "forms/C_Global_Form7.h"

class QAbstractButton;
class QAction;
class QMenu;
class QPrintDialog;
class QPrinter;
class QToolButton;

namespace Ui {
class TCF_Print_Form7;
}

namespace norva::report {
class Report;
}

namespace norva::forms {

// Base of every report form: Visualiza, Imprime and Sair on the tool bar, a
// local menu repeating them, a printer set-up dialog, and the guard that
// refuses a second report command while one is still running.
//
// A derived form takes over a command by overriding B_VisualizaClick or
// B_ImprimeClick; it may instead bind a button to another handler with
// bindClick. Either way the handler runs behind the guard, and its Sender is
// always the button, also when the command came from the menu.
class TCF_Print_Form7 : public TCF_Global_Form7 {
    Q_OBJECT
public:
    using ClickHandler = std::function<void(QObject* Sender)>;

    explicit TCF_Print_Form7(QWidget* parent = nullptr);
    ~TCF_Print_Form7() override;

    QToolButton* B_Visualiza() const;
    QToolButton* B_Imprime() const;
    QToolButton* B_Sair() const;
    QMenu* Print_PopupMenu() const { return Print_PopupMenu_; }
    QAction* Visualiza1() const;
    QAction* Imprime1() const;
    QAction* Sair1() const;
    // The printer dialog with page range, made on first use: building it
    // queries the print system, which a form that never prints need not wait for.
    QPrintDialog* PrintDialog1();

    // Runs the creation set-up once. Showing the form does it; a form driven
    // without being shown calls it itself.
    void ensureCreated();

    virtual void FormCreate(QObject* Sender);
    virtual void B_VisualizaClick(QObject* Sender) {}
    virtual void B_ImprimeClick(QObject* Sender) {}
    virtual void B_SairClick(QObject* Sender);
    virtual void Visualiza1Click(QObject* Sender);
    virtual void Imprime1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);
    virtual void B_ConfiguraClick(QObject* Sender);
    virtual void ToolButton6Click(QObject* Sender);

    // Shows Report in a new preview window, modally; the window is released
    // afterwards, also when the preview fails.
    void Preview(QObject* Sender, report::Report& Report);

    void setVisible(bool visible) override;

    // The module this form belongs to was released while the form stayed
    // open: its session and dialogs are gone. Every command but Sair is
    // disabled and a line in the tool bar tells the user why.
    void moduleClosed();

protected:
    // Makes B_Visualiza or B_Imprime run Handler (behind the guard) instead
    // of its own-named handler; a report form may serve both from one.
    void bindClick(QAbstractButton* button, ClickHandler Handler);

private:
    void ExecutaVisualizaFilho(QObject* Sender);
    void ExecutaImprimeFilho(QObject* Sender);
    void runGuarded(const ClickHandler& handler, QObject* Sender);
    void leaveActiveControl();

    std::unique_ptr<Ui::TCF_Print_Form7> ui_;
    QMenu* Print_PopupMenu_ = nullptr;
    std::unique_ptr<QPrinter> printer_;
    QPrintDialog* PrintDialog1_ = nullptr;
    bool created_ = false;

    bool BotaoClicado = false;
    ClickHandler EventoVisualizaFilho;
    ClickHandler EventoImprimeFilho;
};

}  // namespace norva::forms
