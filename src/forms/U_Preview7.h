#pragma once

#include <memory>

#include <QDialog>

class QAction;
class QComboBox;
class QFocusEvent;
class QTimer;
class QLabel;
class QMenu;
class QToolButton;

namespace Ui {
class TCF_Preview7;
}

namespace norva::report {
class PageViewer;
class Report;
}  // namespace norva::report

namespace norva::forms {

class TNumEdit;

// The module's window for looking at a report before printing it: the page
// viewer under a tool bar (close, print, paging, zoom), a status line, and a
// local menu whose shortcuts work from any control. The report is rendered
// once per showing: the first page shows as soon as it is laid out, the
// others follow between the window's events.
class TCF_Preview7 : public QDialog {
    Q_OBJECT
public:
    explicit TCF_Preview7(QWidget* owner = nullptr);
    ~TCF_Preview7() override;

    // Attaches the report and shows the window modally and maximised;
    // returns when it is closed.
    void Execute(report::Report& Report);
    // The first half of Execute: the report the next showing renders.
    void attach(report::Report& Report);

    report::PageViewer* ppViewer1() const;
    TNumEdit* NumEdit1() const;
    QComboBox* AdrockComboBox1() const;
    QLabel* L_Status() const;
    QToolButton* B_Sair() const;
    QToolButton* B_Imprime() const;
    QMenu* PopupMenu1() const { return PopupMenu1_; }
    QAction* Imprime1() const { return Imprime1_; }
    QAction* Irparapgina1() const { return Irparapgina1_; }
    QAction* Zoom1() const { return Zoom1_; }
    QAction* Sair1() const { return Sair1_; }
    bool executed() const { return Executed; }

    virtual void FormShow(QObject* Sender);
    virtual void NumEdit1Enter(QObject* Sender);
    virtual void NumEdit1Exit(QObject* Sender);
    // Keys are not consumed: the page field still receives them.
    virtual void NumEdit1KeyDown(QObject* Sender, int Key, Qt::KeyboardModifiers Shift);
    virtual void ppViewer1PageChange(QObject* Sender);
    virtual void ppViewer1StatusChange(QObject* Sender);
    virtual void AdrockComboBox1Change(QObject* Sender);
    virtual void SpeedButton3Click(QObject* Sender);
    virtual void SpeedButton4Click(QObject* Sender);
    virtual void SpeedButton5Click(QObject* Sender);
    virtual void SpeedButton6Click(QObject* Sender);
    virtual void B_ImprimeClick(QObject* Sender);
    virtual void B_SairClick(QObject* Sender);
    virtual void Imprime1Click(QObject* Sender);
    virtual void Irparapgina1Click(QObject* Sender);
    virtual void Zoom1Click(QObject* Sender);
    virtual void Sair1Click(QObject* Sender);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildMenu();
    void connectHandlers();
    void goToPageInField();
    bool leavesPageField(const QFocusEvent& event) const;
    void layOutNextPage();

    std::unique_ptr<Ui::TCF_Preview7> ui;
    QMenu* PopupMenu1_ = nullptr;
    QAction* Imprime1_ = nullptr;
    QAction* Irparapgina1_ = nullptr;
    QAction* Zoom1_ = nullptr;
    QAction* Sair1_ = nullptr;
    // Lays out the rest of the report a page per turn of the event loop, so
    // the first page is on screen while the others are laid out.
    QTimer* layoutPump_ = nullptr;
    bool Executed = false;
};

}  // namespace norva::forms
