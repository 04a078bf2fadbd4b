#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include "FontFamilies.h"
#include "PhFixture.h"
#include "forms/DateEdit.h"
#include "reports/kit/FiltroMemo.h"
#include "reports/kit/LookupComboBox.h"
#include "search/C_PesquisaGlobal7Report.h"

namespace norva::reports::ph::test {
namespace {

using kit::ErroConversao;
using kit::inteiroDaLinha;
using kit::linhasPreenchidas;

class FormTest : public PhTest {
protected:
    // Each test meets the search dialog as a newly loaded module has it.
    void SetUp() override {
        delete search::F_PesquisaGlobal7Report;
        search::F_PesquisaGlobal7Report = new search::TF_PesquisaGlobal7Report();
        form.FormShow(&form);
    }

    // Drives the search dialog: ticks the given grid rows, then OK (or
    // cancels when told to), and records the statement it was opened with.
    void answerSearch(std::vector<int> rows, bool ok = true) {
        auto* dialog = search::F_PesquisaGlobal7Report;
        whenShown(*dialog, [this, dialog, rows, ok, alive = std::weak_ptr<bool>(alive_)] {
            if (!alive.expired()) answerWhenListed(dialog, rows, ok, 0);
        });
    }

    // The dialog lists its rows once it is up; give it a moment before
    // ticking, as a user would.
    void answerWhenListed(search::TF_PesquisaGlobal7Report* dialog, std::vector<int> rows, bool ok, int tries) {
        auto* grid = dialog->findChild<QTableView*>("cxGrid1");
        ASSERT_NE(grid, nullptr);
        if (grid->model()->rowCount() == 0 && tries < 50) {
            QTimer::singleShot(20, dialog, [=, this, alive = std::weak_ptr<bool>(alive_)] {
                if (!alive.expired()) answerWhenListed(dialog, rows, ok, tries + 1);
            });
            return;
        }
        openedWith = dialog->parametrosPesquisa.Sql;
        listed = grid->model()->rowCount();

        for (int row : rows) grid->model()->setData(grid->model()->index(row, 0), Qt::Checked, Qt::CheckStateRole);
        dialog->findChild<QToolButton*>(ok ? "B_OK" : "B_Cancela")->click();
    }

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    MessageRecorder messages;
    TF_RMapaRegistroPHV6 form;
    std::string openedWith;
    int listed = -1;
};

TEST_F(FormTest, OpensOnTodayWithTheFirstLineAndEverySituation) {
    EXPECT_EQ(form.windowTitle(), QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    EXPECT_EQ(form.dataAbate()->days, db::DateTime::now().datePart().days);
    EXPECT_EQ(form.rgSituacaoItemIndex(), 2);
    EXPECT_EQ(form.rgAssinaturaItemIndex(), 0);
    EXPECT_EQ(form.rgAssinaturaItemCaption(), QStringLiteral("Supervisor de Qualidade"));
    ASSERT_GT(form.DBLookupComboBoxLinha->count(), 1);
    EXPECT_EQ(form.DBLookupComboBoxLinha->currentIndex(), 0);
    EXPECT_EQ(*form.linhaEscolhida(), form.cds_LinhaProducao.fieldByName("ID_LINHA_PRODUCAO").asFloat());
    for (QLabel* label : {form.lblDestinos, form.txtLote, form.txtCamara})
        EXPECT_EQ(label->text(), QStringLiteral("<Todas>"));
}

TEST_F(FormTest, IssueDateFlagFollowsTheChosenLinesCompany) {
    // Company 1 prints the date, company 2 does not, company 3 has no
    // parameters row at all.
    std::vector<bool> seen;
    for (int i = 0; i < form.DBLookupComboBoxLinha->count(); ++i) {
        form.DBLookupComboBoxLinha->setCurrentIndex(i);
        form.DBLookupComboBoxLinha->hidePopup();  // the list closing, as a click does
        QCoreApplication::processEvents();        // and the close-up it queues
        const double company = form.cds_LinhaProducao.fieldByName("CODIGO_EMPRESA").asFloat();
        const bool expected =
            number("select count(*) from norva_pec.parametros where codigo_empresa = " + std::to_string(int(company)) +
                   " and data_emissao_relatorio = 1") == 1;
        EXPECT_EQ(form.ImprimiDataEmissao, expected) << "company " << company;
        seen.push_back(form.ImprimiDataEmissao);
    }
    EXPECT_NE(std::count(seen.begin(), seen.end(), true), 0);
    EXPECT_NE(std::count(seen.begin(), seen.end(), false), 0);
}

TEST_F(FormTest, FilterBuildersTurnMemosIntoKeysFlagsAndTexts) {
    const struct {
        const char* camaras;
        const char* lotes;
        const char* destinos;
        std::vector<double> key2, key4;
        std::vector<std::string> key3;
        int flags[3];  // camara, lote, procedencia
        const char* texts[3];
    } cases[] = {
        {"", "", "", {}, {}, {}, {0, 0, 0}, {"<Todas>", "<Todas>", "<Todas>"}},
        {" \n\t", "\n\n", "  ", {}, {}, {}, {0, 0, 0}, {"<Todas>", "<Todas>", "<Todas>"}},
        {"1\n4", "5\n12", "CE\nMI", {1, 4}, {5, 12}, {"CE", "MI"}, {1, 1, 1}, {"1, 4", "5, 12", "CE, MI"}},
        {"4\n4", " 5 ", " CE \n", {4, 4}, {5}, {" CE "}, {1, 1, 1}, {"4, 4", " 5 ", " CE "}},
    };
    for (const auto& c : cases) {
        form.edtCamara->setPlainText(QString::fromUtf8(c.camaras));
        form.edtLote->setPlainText(QString::fromUtf8(c.lotes));
        form.edtDestinos->setPlainText(QString::fromUtf8(c.destinos));
        form.MontarFiltroCamara();
        form.MontarFiltroLote();
        form.MontarFiltroProcedencia();
        EXPECT_EQ(keyNumbers(2), c.key2) << c.camaras;
        EXPECT_EQ(keyNumbers(4), c.key4) << c.lotes;
        EXPECT_EQ(keyTexts(3), c.key3) << c.destinos;
        EXPECT_EQ(form.filtrarCamara, c.flags[0]);
        EXPECT_EQ(form.filtrarLote, c.flags[1]);
        EXPECT_EQ(form.filtrarProcedencia, c.flags[2]);
        EXPECT_EQ(form.listaCamaraFiltro, QString::fromUtf8(c.texts[0]));
        EXPECT_EQ(form.listaLoteFiltro, QString::fromUtf8(c.texts[1]));
        EXPECT_EQ(form.listaProcedenciaFiltro, QString::fromUtf8(c.texts[2]));
    }
}

TEST_F(FormTest, NonNumericLotLineStopsTheBuilderKeepingTheKeysBeforeIt) {
    form.edtLote->setPlainText("5\nabc\n7");
    try {
        form.MontarFiltroLote();
        FAIL() << "a lot line that is not a number was accepted";
    } catch (const ErroConversao& e) {
        EXPECT_NE(std::string(e.what()).find("'abc'"), std::string::npos);
    }
    EXPECT_EQ(keyNumbers(4), std::vector<double>{5});
}

TEST_F(FormTest, DestinationSearchLeavesOutListedCodesAndAppendsTheChosen) {
    form.edtDestinos->setPlainText(" x\nCE");
    answerSearch({0});
    form.b_pesquisaDestino->click();
    // The memo's lines, as typed, went to key 3 before the search ran.
    EXPECT_EQ(keyTexts(3), (std::vector<std::string>{" x", "CE"}));
    EXPECT_NE(openedWith.find("c.chave = 3"), std::string::npos);
    const QStringList lines = form.edtDestinos->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 3);
    EXPECT_NE(lines[2], QStringLiteral("CE"));
    EXPECT_FALSE(lines[2].isEmpty());
    EXPECT_EQ(form.lblDestinos->text(), QString());
}

TEST_F(FormTest, CancelledChamberSearchChangesNoMemo) {
    form.setDataAbate(date(DemoPlant::get().dia));
    form.edtCamara->setPlainText("1");
    answerSearch({}, false);
    form.btnCamara->click();
    EXPECT_EQ(keyNumbers(1), std::vector<double>{1});
    EXPECT_EQ(form.edtCamara->toPlainText(), QStringLiteral("1"));
    EXPECT_GT(listed, 0);
    EXPECT_NE(openedWith.find("H.DATA_ABATE  =  '" + DemoPlant::get().dia + "') ORDER BY C.CODIGO_CAMARA ASC   "),
              std::string::npos);
}

TEST_F(FormTest, LotSearchListsTheDaysLotsForTheLinesCompany) {
    form.escolherLinha(double(DemoPlant::get().linha));
    form.setDataAbate(date(DemoPlant::get().dia));
    answerSearch({0, 1});
    form.btnLote->click();
    EXPECT_NE(openedWith.find("and o.codigo_empresa = 1   and l.data =  '" + DemoPlant::get().dia + "'"),
              std::string::npos);
    const QStringList lines = linhasPreenchidas(form.edtLote->toPlainText());
    ASSERT_EQ(lines.size(), 2) << "listed " << listed;
    for (const QString& line : lines) EXPECT_NO_THROW(inteiroDaLinha(line));
    EXPECT_EQ(form.txtLote->text(), QString());
}

TEST_F(FormTest, LotSearchWithoutDateWarnsAndTouchesNothing) {
    form.edtLote->setPlainText("5");
    form.MontarFiltroLote();
    form.edtLote->setPlainText("6");
    form.setDataAbate(std::nullopt);
    form.btnLote->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QStringLiteral("Atenção! Informe a Data do Abate antes de informar o Lote. "));
    EXPECT_EQ(messages.shown[0].icon, forms::MessageIcon::Warning);
    EXPECT_EQ(keyNumbers(4), std::vector<double>{5});
}

TEST_F(FormTest, F3SearchesFromDestinationsAndLotsButNotChambers) {
    form.setDataAbate(std::nullopt);
    QTest::keyClick(form.edtCamara, Qt::Key_F3);
    EXPECT_TRUE(messages.shown.empty());
    QTest::keyClick(form.edtLote, Qt::Key_F3);  // the lot search, stopped by the empty date
    ASSERT_EQ(messages.shown.size(), 1u);
    answerSearch({}, false);
    QTest::keyClick(form.edtDestinos, Qt::Key_F3);
    EXPECT_GT(listed, 0);
}

TEST_F(FormTest, CtrlEnterStartsANewLineInAMemo) {
    form.edtLote->setPlainText("5");
    form.edtLote->moveCursor(QTextCursor::End);
    QTest::keyClick(form.edtLote, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form.edtLote, "7");
    EXPECT_EQ(form.edtLote->toPlainText(), QStringLiteral("5\n7"));
}

TEST_F(FormTest, EveryCaptionFitsItsControlAndNoControlCoversAnother) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // Labels, radio buttons and check boxes: their caption within their size.
    for (QWidget* w : form.findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w))) continue;
        auto* label = qobject_cast<QLabel*>(w);
        auto* button = qobject_cast<QAbstractButton*>(w);
        // Picture buttons have no caption to cut.
        if ((label && (label->wordWrap() || label->text().isEmpty())) || (button && button->text().isEmpty())) continue;
        EXPECT_GE(w->width(), w->sizeHint().width()) << w->objectName().toStdString();
    }
    // The two signature options sit apart, inside their group.
    auto* grupo = form.findChild<QWidget*>("rgAssinatura");
    ASSERT_NE(grupo, nullptr);
    const QRect a = form.findChild<QWidget*>("rgAssinatura0")->geometry();
    const QRect b = form.findChild<QWidget*>("rgAssinatura1")->geometry();
    EXPECT_FALSE(a.intersects(b));
    EXPECT_TRUE(grupo->rect().contains(a));
    EXPECT_TRUE(grupo->rect().contains(b));
}

TEST_F(FormTest, ASearchLeavesNoBlankLineInTheMemo) {
    form.edtDestinos->setPlainText("\n \nMI\n\n");
    answerSearch({0});
    form.b_pesquisaDestino->click();
    const QStringList lines = form.edtDestinos->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 2) << form.edtDestinos->toPlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("MI"));
    EXPECT_FALSE(lines[1].trimmed().isEmpty());
}

TEST_F(FormTest, LeavingAMemoLabelsItsFilter) {
    const struct {
        QPlainTextEdit* memo;
        QLabel* label;
        const char* empty;
    } memos[] = {
        {form.edtDestinos, form.lblDestinos, "<Todas>"},
        {form.edtLote, form.txtLote, "<Todos>"},
        {form.edtCamara, form.txtCamara, "<Todas>"},
    };
    for (const auto& m : memos) {
        m.memo->setPlainText("5");
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(m.memo, &out);
        EXPECT_EQ(m.label->text(), QString());
        m.memo->setPlainText(" \n ");
        QApplication::sendEvent(m.memo, &out);
        EXPECT_EQ(m.label->text(), QString::fromUtf8(m.empty));
    }
}

// The form as a clerk has it: shown, active, and driven through its widgets.
class ShownFormTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        form.show();
        form.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    }

    // Whether the company of the line at this place in the box prints the
    // issue date, from the database rather than from the form.
    bool printsIssueDate(int index) {
        const int keep = form.cds_LinhaProducao.recNo();
        form.cds_LinhaProducao.setRecNo(index + 1);
        const double company = form.cds_LinhaProducao.fieldByName("CODIGO_EMPRESA").asFloat();
        form.cds_LinhaProducao.setRecNo(keep);
        return number("select count(*) from norva_pec.parametros where codigo_empresa = " +
                      std::to_string(int(company)) + " and data_emissao_relatorio = 1") == 1;
    }

    // Two places in the line box whose companies disagree on the issue date.
    std::pair<int, int> linesThatDisagree() {
        auto* box = form.DBLookupComboBoxLinha;
        for (int i = 0; i < box->count(); ++i)
            for (int j = 0; j < box->count(); ++j)
                if (printsIssueDate(i) && !printsIssueDate(j)) return {i, j};
        ADD_FAILURE() << "the demo plant has no two lines that disagree on the issue date";
        return {0, 0};
    }

    QAbstractItemView* openLineList() {
        auto* box = form.DBLookupComboBoxLinha;
        QTest::mouseClick(box, Qt::LeftButton);
        EXPECT_TRUE(box->view()->isVisible());
        // The list ignores a release that comes too soon after it opened.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        return box->view();
    }

    void clickLine(int index) {
        QAbstractItemView* list = openLineList();
        const QRect item = list->visualRect(list->model()->index(index, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
        QCoreApplication::processEvents();
    }
};

TEST_F(ShownFormTest, IssueDateFlagIsTheLineChosenInTheList) {
    const auto [prints, doesNot] = linesThatDisagree();
    auto* box = form.DBLookupComboBoxLinha;
    for (int target : {doesNot, prints, doesNot}) {
        clickLine(target);
        EXPECT_FALSE(box->view()->isVisible());
        ASSERT_EQ(box->currentIndex(), target);
        EXPECT_EQ(form.ImprimiDataEmissao, printsIssueDate(target)) << "clicked line " << target;
    }
    // Opening and closing the list without a choice keeps the line's flag.
    openLineList();
    QTest::keyClick(box->view(), Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.ImprimiDataEmissao, printsIssueDate(doesNot));
}

TEST_F(ShownFormTest, IssueDateFlagFollowsTheKeyboardAndTyping) {
    const auto [prints, doesNot] = linesThatDisagree();
    auto* box = form.DBLookupComboBoxLinha;
    box->setCurrentIndex(prints);
    box->setFocus();
    // The arrow keys on the closed box.
    const int step = doesNot > prints ? 1 : -1;
    for (int i = prints; i != doesNot; i += step) QTest::keyClick(box, step > 0 ? Qt::Key_Down : Qt::Key_Up);
    ASSERT_EQ(box->currentIndex(), doesNot);
    EXPECT_EQ(form.ImprimiDataEmissao, printsIssueDate(doesNot));
    // The list opened from the keyboard, a line picked with the arrows and Enter.
    box->setCurrentIndex(doesNot);
    QTest::keyClick(box, Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(box->view()->isVisible());
    ASSERT_EQ(box->view()->currentIndex().row(), doesNot);
    for (int i = doesNot; i != prints; i += -step) QTest::keyClick(box->view(), -step > 0 ? Qt::Key_Down : Qt::Key_Up);
    QTest::keyClick(box->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    ASSERT_EQ(box->currentIndex(), prints);
    EXPECT_EQ(form.ImprimiDataEmissao, printsIssueDate(prints));
    // Typing the start of a description on the closed box (up to its first
    // blank: a blank opens the list).
    const QString word = box->itemText(doesNot).section(QLatin1Char(' '), 0, 0);
    QTest::qWait(QApplication::keyboardInputInterval() + 50);
    QTest::keyClicks(box, word);
    ASSERT_TRUE(box->currentText().startsWith(word)) << word.toStdString();
    ASSERT_NE(box->currentIndex(), prints);
    EXPECT_EQ(form.ImprimiDataEmissao, printsIssueDate(box->currentIndex()));
}

TEST_F(ShownFormTest, TheSlaughterDateIsTheDateTyped) {
    forms::TDateEdit* field = form.cxDateEditDataAbate;
    const QPoint start(4, field->height() / 2);
    enum Entry { TabFromTheLine, ClickAtStart, DoubleClick };
    const struct {
        Entry entry;
        const char* typed;
        const char* date;
    } cases[] = {
        {TabFromTheLine, "10/12/2026", "10/12/2026"}, {TabFromTheLine, "5/3/2026", "05/03/2026"},
        {ClickAtStart, "10/12/2026", "10/12/2026"},   {ClickAtStart, "10122026", "10/12/2026"},
        {DoubleClick, "10/12/2026", "10/12/2026"},    {DoubleClick, "5/3/26", "05/03/2026"},
    };
    for (const auto& c : cases) {
        form.setDataAbate(date("01/01/2027"));
        form.DBLookupComboBoxLinha->setFocus();
        switch (c.entry) {
            case TabFromTheLine: QTest::keyClick(form.DBLookupComboBoxLinha, Qt::Key_Tab); break;
            case ClickAtStart: QTest::mouseClick(field, Qt::LeftButton, {}, start); break;
            case DoubleClick:
                QTest::mouseClick(field, Qt::LeftButton, {}, start);
                QTest::mouseDClick(field, Qt::LeftButton, {}, start);
                break;
        }
        ASSERT_TRUE(field->hasFocus()) << c.typed;
        QTest::keyClicks(field, c.typed);
        QTest::keyClick(field, Qt::Key_Tab);  // on to the destinations
        EXPECT_TRUE(form.edtDestinos->hasFocus()) << c.typed;
        ASSERT_TRUE(form.dataAbate().has_value()) << c.typed;
        EXPECT_EQ(form.dataAbate()->toDateText(), c.date) << c.typed << " entry " << c.entry;
    }
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(ShownFormTest, AnImpossibleDateStopsTheCommandWithOneMessage) {
    form.setDataAbate(date("01/01/2027"));
    form.cxDateEditDataAbate->setFocus();
    form.cxDateEditDataAbate->selectAll();
    QTest::keyClicks(form.cxDateEditDataAbate, "31/02/2026");
    form.B_Visualiza()->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("\"Data do Abate\"")));
    EXPECT_TRUE(form.cxDateEditDataAbate->hasFocus());
    EXPECT_EQ(form.dataAbate()->toDateText(), "01/01/2027");
    // The lot search reads a date still being typed, and refuses this one too.
    messages.shown.clear();
    form.btnLote->click();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.contains(QStringLiteral("31/02/2026")));
}

TEST_F(ShownFormTest, TypingAfterASearchGoesAfterTheValuesAdded) {
    form.edtDestinos->setPlainText("CE");
    answerSearch({0});
    form.b_pesquisaDestino->click();
    // The window manager gives the form back its activation once the dialog
    // has gone; offscreen the test does.
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.edtDestinos->hasFocus());
    const QString filled = form.edtDestinos->toPlainText();
    QTest::keyClicks(form.edtDestinos, "Z");
    EXPECT_EQ(form.edtDestinos->toPlainText(), filled + "Z");
}

TEST_F(ShownFormTest, EveryControlIsInTheModulesOneFontFamily) {
    EXPECT_EQ(norva::test::fontFamilies(&form), (std::set<std::string>{"Liberation Sans"}));
    // The signature options as large as the situation's.
    EXPECT_EQ(form.findChild<QWidget*>("rgAssinatura0")->font().pointSize(),
              form.findChild<QWidget*>("rgSituacao0")->font().pointSize());
}

TEST_F(ShownFormTest, TabAndEnterVisitEachControlOnceInVisualOrderLandingOnTheChosenItem) {
    const QStringList expected{"cxDateEditDataAbate", "edtDestinos",          "edtLote", "edtCamara", "rgSituacao2",
                               "rgAssinatura0",       "DBLookupComboBoxLinha"};
    for (Qt::Key key : {Qt::Key_Tab, Qt::Key_Return}) {
        form.DBLookupComboBoxLinha->setFocus();
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), key);
            visited << QApplication::focusWidget()->objectName();
        }
        EXPECT_EQ(visited.join(' ').toStdString(), expected.join(' ').toStdString())
            << (key == Qt::Key_Tab ? "Tab" : "Enter");
    }
    // Another item chosen: Tab lands on it. The arrow keys move among the items.
    form.setRgSituacaoItemIndex(0);
    form.setRgAssinaturaItemIndex(1);
    form.edtCamara->setFocus();
    QTest::keyClick(form.edtCamara, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "rgSituacao0");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(form.rgSituacaoItemIndex(), 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget()->objectName().toStdString(), "rgAssinatura1");
}

TEST_F(ShownFormTest, ImprimeOffersThePrintDialogWithAPageRange) {
    form.escolherLinha(double(DemoPlant::get().linha));
    form.setDataAbate(date(DemoPlant::get().dia));
    bool asked = false, pageRange = false;
    int lastPage = -1;
    QTimer::singleShot(0, &form, [&] {
        // When the dialog never comes, asked stays false and the test says so.
        (void)QTest::qWaitFor([] { return qobject_cast<QPrintDialog*>(QApplication::activeModalWidget()) != nullptr; });
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        if (!dialog) return;
        asked = true;
        pageRange = dialog->testOption(QAbstractPrintDialog::PrintPageRange);
        lastPage = dialog->printer()->toPage();
        dialog->reject();
    });
    form.B_Imprime()->click();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(pageRange);
    EXPECT_GT(lastPage, 1);
    EXPECT_TRUE(messages.shown.empty()) << messages.shown[0].text.toStdString();
}

TEST_F(ShownFormTest, AFormTallerThanTheScreenScrollsItsParametersUnderTheToolBar) {
    form.caberNaAltura(2000);
    EXPECT_EQ(form.findChild<QScrollArea*>("Rolagem_Parametros"), nullptr);
    EXPECT_EQ(form.height(), 530);

    form.caberNaAltura(400);
    auto* rolagem = form.findChild<QScrollArea*>("Rolagem_Parametros");
    ASSERT_NE(rolagem, nullptr);
    EXPECT_EQ(form.height(), 400);
    EXPECT_TRUE(form.B_Visualiza()->isVisible());
    EXPECT_GT(rolagem->verticalScrollBar()->maximum(), 0);
    // Tab to the last control brings it into view.
    form.edtCamara->setFocus();
    QTest::keyClick(form.edtCamara, Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* assinatura = QApplication::focusWidget();
    ASSERT_EQ(assinatura->objectName().toStdString(), "rgAssinatura0");
    const QRect onScreen(assinatura->mapTo(rolagem->viewport(), QPoint(0, 0)), assinatura->size());
    EXPECT_TRUE(rolagem->viewport()->rect().contains(onScreen));
    EXPECT_GT(rolagem->verticalScrollBar()->value(), 0);
}

}  // namespace
}  // namespace norva::reports::ph::test
