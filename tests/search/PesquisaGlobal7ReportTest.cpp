#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "StandInFixture.h"
#include "forms/PartColours.h"
#include "search/C_PesquisaGlobal7Report.h"
#include "search/DataSetTableModel.h"
#include "search/SearchSql.h"

namespace norva::search::test {
namespace {

using Lines = std::vector<std::string>;
using Answer = std::optional<QStringList>;

// Active destinations of type P by priority: CE, CH, MI, PD; RU is inactive.
class PesquisaGlobal7ReportTest : public ::testing::Test {
protected:
    void SetUp() override { dialog.query.setConnection(&database.connection()); }

    template <class T>
    T* child(const char* name) {
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QTableView* grid() { return child<QTableView>("cxGrid1"); }
    void search(const QString& text) {
        child<QLineEdit>("Word_Search")->setText(text);
        child<QToolButton>("B_Localiza")->click();
    }
    void tick(int row) {
        QAbstractItemModel* model = grid()->model();
        model->setData(model->index(row, 0), Qt::Checked, Qt::CheckStateRole);
    }
    Answer open(const std::string& sql = kDestinos, bool multiple = true) {
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = multiple;
        return dialog.Open();
    }
    void expectReset() {
        const TParametrosPesquisa& p = dialog.parametrosPesquisa;
        EXPECT_EQ(p.Sql, "");
        EXPECT_EQ(p.nomeCampoAtivo, "");
        EXPECT_FALSE(p.utilizaMultiplasSelecao);
        EXPECT_EQ(p.DefaultField.asInt64(), 2);
        EXPECT_EQ(p.DefaultOperator.asInt64(), 3);
        EXPECT_EQ(p.ResultField.kind(), db::VarKind::Byte);
    }

    StandInDatabase database;
    MessageRecorder messages;
    TF_PesquisaGlobal7Report dialog;
};

TEST_F(PesquisaGlobal7ReportTest, QueryLinesFollowOpeningSearchBoxesAndCaseOption) {
    auto lines = [](const std::string& filter, const std::string& active) {
        return Lines{"SELECT T.*  FROM (", kDestinos, ") T ", kWhereMarker, filter, kOrderByMarker, active};
    };
    const struct {
        const char* step;
        Lines expected;
        int rows;
    } cases[] = {
        {"opening", lines("WHERE Upper(\"Descrição\") LIKE '%%' ", " AND ATIVO = 1 "), 4},
        {"Inativos too", lines("WHERE Upper(\"Descrição\") LIKE '%%' ", ""), 5},
        {"Inativos only", lines("WHERE Upper(\"Descrição\") LIKE '%%' ", " AND ATIVO = 0 "), 1},
        {"Idêntico", lines("WHERE \"Descrição\" LIKE '%Rú%' ", " AND ATIVO = 0 "), 1},
    };
    std::vector<std::pair<Lines, int>> seen;
    bool openedOnOneRow = false;
    whenShown(dialog, [&] {
        auto record = [&] { seen.push_back({dialog.query.sql(), dialog.cdsMain.recordCount()}); };
        record();
        child<QCheckBox>("chkInativos")->click();
        record();
        child<QCheckBox>("chkAtivos")->click();
        record();
        openedOnOneRow = dialog.isVisible();  // a box's search never answers
        child<QRadioButton>("RadioIdentico")->setChecked(true);
        child<QLineEdit>("Word_Search")->setText(QString::fromUtf8("Rú"));
        child<QToolButton>("B_Localiza")->click();  // one row: answers OK
        record();
    });
    const Answer answer = open();
    ASSERT_EQ(seen.size(), std::size(cases));
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, cases[i].expected) << cases[i].step;
        EXPECT_EQ(seen[i].second, cases[i].rows) << cases[i].step;
    }
    EXPECT_TRUE(openedOnOneRow);
    EXPECT_EQ(answer, QStringList{"RU"});
}

TEST_F(PesquisaGlobal7ReportTest, AnswerHoldsTheCheckedRowsInStatementOrder) {
    // With none ticked OK keeps the dialog open and says how to choose; the
    // test then cancels (nothing).
    const struct {
        const char* name;
        std::function<void()> act;
        Answer expected;
    } cases[] = {
        {"none checked", [] {}, std::nullopt},
        {"ticked", [&] { tick(3), tick(1); }, QStringList{"CH", "PD"}},
        {"all", [&] { dialog.b_SelecionarTodosClick(); }, QStringList{"CE", "CH", "MI", "PD"}},
        {"all then none", [&] { dialog.b_SelecionarTodosClick(), dialog.b_DesmarcarTodosClick(); }, std::nullopt},
        {"inverted", [&] { tick(0), dialog.b_InverterSelecaoClick(); }, QStringList{"CH", "MI", "PD"}},
    };
    for (const auto& c : cases) {
        messages.shown.clear();
        int currentAfter = -1;
        bool stayedOpen = false;
        whenShown(dialog, [&] {
            grid()->setCurrentIndex(grid()->model()->index(2, 1));
            c.act();
            currentAfter = dialog.cdsMain.recNo();
            dialog.B_OKClick();
            stayedOpen = dialog.isVisible();
            if (stayedOpen) dialog.B_CancelaClick();
        });
        EXPECT_EQ(open(), c.expected) << c.name;
        EXPECT_EQ(currentAfter, 3) << c.name;  // marking keeps the current row
        EXPECT_EQ(stayedOpen, !c.expected.has_value()) << c.name;
        EXPECT_EQ(messages.shown.size(), stayedOpen ? 1u : 0u) << c.name;
        expectReset();
    }
}

// A clerk refines a search: "ch", Enter (two rows, the grid has the focus),
// then "ile" and Enter, which in the grid is OK. Nothing is ticked: the
// dialog stays, says so once, and the clerk can still choose.
TEST_F(PesquisaGlobal7ReportTest, OkWithNothingTickedAmongSeveralRowsKeepsTheDialogAndHints) {
    child<QLineEdit>("Word_Search")->clear();
    bool stayedOpen = false;
    int rows = -1;
    whenShown(dialog, [&] {
        activate(dialog);
        QLineEdit* word = child<QLineEdit>("Word_Search");
        word->setFocus();
        QTest::keyClicks(word, "e");
        QTest::keyClick(word, Qt::Key_Return);  // CE, CH, MI
        rows = dialog.cdsMain.recordCount();
        ASSERT_TRUE(grid()->hasFocus());
        QTest::keyClicks(grid(), "ile");
        QTest::keyClick(grid(), Qt::Key_Return);
        stayedOpen = dialog.isVisible();
        // Space ticks the current row from whichever of its cells is current.
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        QTest::keyClick(grid(), Qt::Key_Space);
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    EXPECT_EQ(open(), QStringList{"CH"});
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith(QStringLiteral("Nenhuma linha marcada.")));
}

TEST_F(PesquisaGlobal7ReportTest, SpaceTicksAndUnticksTheCurrentRowFromAnyCell) {
    QStringList answer;
    whenShown(dialog, [&] {
        activate(dialog);
        grid()->setFocus();
        for (int column : {1, 2, 0}) {
            grid()->setCurrentIndex(grid()->model()->index(column, column));
            QTest::keyClick(grid(), Qt::Key_Space);
        }
        grid()->setCurrentIndex(grid()->model()->index(2, 1));
        QTest::keyClick(grid(), Qt::Key_Space);  // off again
        dialog.B_OKClick();
    });
    EXPECT_EQ(open(), (QStringList{"CE", "CH"}));
}

// The tick of the highlighted row is drawn dark in a light box, not in the
// row's white text colour.
TEST_F(PesquisaGlobal7ReportTest, TheTickOfTheHighlightedRowStandsOut) {
    int darkPixels = -1;
    whenShown(dialog, [&] {
        tick(1);
        grid()->setCurrentIndex(grid()->model()->index(1, 1));
        const QImage image = grid()->viewport()->grab(grid()->visualRect(grid()->model()->index(1, 0))).toImage();
        darkPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.red() < 90 && c.green() < 90 && c.blue() < 90) ++darkPixels;  // not the blue 0A246A
            }
        dialog.B_CancelaClick();
    });
    open();
    EXPECT_GT(darkPixels, 4);
}

TEST_F(PesquisaGlobal7ReportTest, ANewSearchKeepsTheTicksOfRowsFetchedAgain) {
    const auto untick = [&](int row) {
        QAbstractItemModel* model = grid()->model();
        model->setData(model->index(row, 0), Qt::Unchecked, Qt::CheckStateRole);
    };
    const auto searchEverything = [&] {
        child<QLineEdit>("Word_Search")->setText("");
        forms::runHandler([&] { dialog.B_LocalizaClick(); });
    };
    const struct {
        const char* name;
        std::function<void()> act;
        QStringList expected;
    } cases[] = {
        // Rows CE, CH, MI, PD; "e" leaves CE, CH, MI.
        {"Inativos fetches again", [&] { tick(0), tick(3), child<QCheckBox>("chkInativos")->click(); }, {"CE", "PD"}},
        {"narrowed, then widened", [&] { tick(0), tick(3), search("e"), searchEverything(); }, {"CE", "PD"}},
        {"the answer holds the rows shown", [&] { tick(0), tick(3), search("e"); }, {"CE"}},
        {"a tick taken away stays away", [&] { tick(0), search("e"), untick(0), searchEverything(); }, {}},
    };
    // OK with nothing ticked keeps the dialog open: then the test cancels.
    const auto okOrCancel = [&] {
        dialog.B_OKClick();
        if (dialog.isVisible()) dialog.B_CancelaClick();
    };
    for (const auto& c : cases) {
        whenShown(dialog, [&] {
            c.act();
            okOrCancel();
        });
        EXPECT_EQ(open(), c.expected.isEmpty() ? Answer() : Answer(c.expected)) << c.name;
    }
    // Ticks belong to one opening.
    whenShown(dialog, okOrCancel);
    EXPECT_EQ(open(), Answer());
}

TEST_F(PesquisaGlobal7ReportTest, DoubleClickAddsTheRowAndAnswers) {
    whenShown(dialog, [&] {
        tick(0);
        const QModelIndex row = grid()->model()->index(2, 1);
        grid()->setCurrentIndex(row);
        emit grid()->doubleClicked(row);
    });
    EXPECT_EQ(open(), (QStringList{"CE", "MI"}));
}

TEST_F(PesquisaGlobal7ReportTest, OneRowAnswersOnlyAfterAUserSearch) {
    std::string onlyChile = kDestinos;
    onlyChile.insert(onlyChile.find("order by"), "and d.sigla = 'CH' ");
    bool openedStaysOpen = false;
    whenShown(dialog, [&] {
        openedStaysOpen = dialog.isVisible() && dialog.cdsMain.recordCount() == 1;
        dialog.B_OKClick();  // unchecked, still returned
    });
    EXPECT_EQ(open(onlyChile), QStringList{"CH"});
    EXPECT_TRUE(openedStaysOpen);

    const struct {
        const char* word;
        const char* expected;
    } searches[] = {{"chi", "CH"}, {"pé d'água", "PD"}};
    for (const auto& s : searches) {
        whenShown(dialog, [&] { search(QString::fromUtf8(s.word)); });
        EXPECT_EQ(open(), QStringList{s.expected}) << s.word;
    }
}

TEST_F(PesquisaGlobal7ReportTest, SeveralRowsLeaveTheDialogOpenOnTheFirst) {
    bool stillOpen = false;
    int current = -1;
    whenShown(dialog, [&] {
        grid()->setCurrentIndex(grid()->model()->index(3, 1));
        search("e");  // CE, CH, MI
        stillOpen = dialog.isVisible();
        current = grid()->currentIndex().row();
        search("x' OR '1'='1");
        dialog.B_OKClick();
    });
    EXPECT_EQ(open(), QStringList{});
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(current, 0);
    EXPECT_TRUE(messages.shown.empty());
}

TEST_F(PesquisaGlobal7ReportTest, BothBoxesUncheckedAsksForASituation) {
    Lines before, after;
    whenShown(dialog, [&] {
        before = dialog.query.sql();
        child<QCheckBox>("chkAtivos")->click();
        after = dialog.query.sql();
        dialog.B_CancelaClick();
    });
    EXPECT_FALSE(open().has_value());
    EXPECT_EQ(after, before);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, QString::fromUtf8("Informe uma das situações, \"Ativo\" ou \"Inativo\" !"));
    EXPECT_EQ(messages.shown[0].icon, forms::MessageIcon::Information);
}

TEST_F(PesquisaGlobal7ReportTest, InactiveRowsAreRedAndTheFocusedRowHighlighted) {
    std::vector<CellColours> colours;
    whenShown(dialog, [&] {
        child<QCheckBox>("chkInativos")->click();  // CE, CH, RU, MI, PD
        grid()->setCurrentIndex(grid()->model()->index(0, 1));
        for (int row : {0, 1, 2}) colours.push_back(dialog.cxGrid1DBTableView1CustomDrawCell(row));
        // On a dark desktop the rows' black and red are lightened until readable.
        QPalette dark = grid()->palette();
        dark.setColor(QPalette::Base, QColor(0x2D, 0x2D, 0x2D));
        grid()->setPalette(dark);
        for (int row : {1, 2}) colours.push_back(dialog.cxGrid1DBTableView1CustomDrawCell(row));
        dialog.B_CancelaClick();
    });
    open();
    ASSERT_EQ(colours.size(), 5u);
    for (int i : {3, 4}) EXPECT_GE(forms::contrastRatio(colours[i].text, colours[i].background), 4.5);
    EXPECT_EQ(colours[4].text.toHsl().hslHue(), 0);  // still red
    EXPECT_EQ(colours[0].text, QColor(Qt::white));
    EXPECT_EQ(colours[0].background, QColor(10, 36, 106));
    EXPECT_EQ(colours[1].text, QColor(Qt::black));
    EXPECT_EQ(colours[2].text, QColor(255, 0, 0));
}

TEST_F(PesquisaGlobal7ReportTest, WithoutActiveColumnTheBoxesHideAndNoRowIsRed) {
    const std::string lots =
        "select 0 SEL, d.sigla \"Sequência\", d.descricao \"Propriedade Rural\", d.prioridade \"P\" "
        "from norva_pec.destino_abate d where d.tipo_destino = 'P' order by d.sigla";
    bool boxesHidden = false;
    QString column, operador;
    Lines lines;
    int rows = -1;
    QColor ruText;
    whenShown(dialog, [&] {
        boxesHidden = child<QWidget>("pnlAtivo")->isHidden();
        column = child<QComboBox>("ComboBox1")->currentText();
        operador = child<QComboBox>("ComboBox2")->currentText();
        lines = dialog.query.sql();
        rows = dialog.cdsMain.recordCount();
        ruText = dialog.cxGrid1DBTableView1CustomDrawCell(4).text;  // CE CH MI PD RU
        dialog.B_CancelaClick();
    });
    open(lots);
    EXPECT_TRUE(boxesHidden);
    EXPECT_EQ(column, QString::fromUtf8("Propriedade Rural"));
    EXPECT_EQ(operador, "Contendo");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), kOrderByMarker);
    EXPECT_EQ(rows, 5);
    EXPECT_EQ(ruText, QColor(Qt::black));
}

TEST_F(PesquisaGlobal7ReportTest, AWiderStatementAfterANarrowOneShowsAllItsColumns) {
    const std::string wider =
        "select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.prioridade \"Prioridade\" "
        "from norva_pec.destino_abate d";
    std::vector<std::vector<bool>> hidden;  // grid columns 1 to 4, per opening
    for (const std::string& sql : {std::string(kDestinos), wider}) {
        whenShown(dialog, [&] {
            std::vector<bool> columns;
            for (int column = 1; column <= 4; ++column) columns.push_back(grid()->isColumnHidden(column));
            hidden.push_back(columns);
            dialog.B_CancelaClick();
        });
        open(sql);
    }
    EXPECT_EQ(hidden, (std::vector<std::vector<bool>>{{false, false, true, true}, {false, false, false, true}}));
}

TEST_F(PesquisaGlobal7ReportTest, EveryWayOfCancellingReturnsNothingAndResets) {
    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Cancela", [&] { child<QToolButton>("B_Cancela")->click(); }},
        {"Esc",
         [&] {
             activate(dialog);
             QTest::keyClick(grid(), Qt::Key_Escape);
         }},
        {"close box", [&] { dialog.close(); }},
    };
    for (const auto& [name, cancel] : ways) {
        whenShown(dialog, [&] {
            tick(1);
            cancel();
        });
        EXPECT_FALSE(open().has_value()) << name;
        EXPECT_FALSE(dialog.isVisible()) << name;
        expectReset();
    }
}

TEST_F(PesquisaGlobal7ReportTest, StatementThatCannotRunReturnsNothingSilently) {
    std::string tooWide = "select 0 SEL";
    for (int i = 1; i <= 11; ++i) tooWide += ", d.sigla \"C" + std::to_string(i) + "\"";
    tooWide += " from norva_pec.destino_abate d";
    for (const std::string& sql : {std::string("select 0 SEL, x.y from norva_pec.nao_existe x"), tooWide}) {
        bool shown = false;
        whenShown(dialog, [&] {
            shown = true;
            dialog.B_OKClick();
        });
        EXPECT_FALSE(open(sql).has_value()) << sql;
        EXPECT_FALSE(shown) << sql;
        EXPECT_TRUE(messages.shown.empty()) << sql;
        expectReset();
    }
}

TEST_F(PesquisaGlobal7ReportTest, RefusedOpeningSearchIsShownAndTheDialogStays) {
    // "ATIVO" only inside a longer name: the active condition names a column
    // the statement lacks.
    const std::string sql = "select 0 SEL, d.sigla \"Destino\", d.ativo \"INATIVOS\" from norva_pec.destino_abate d";
    bool stillOpen = false;
    bool cursorBack = false;
    whenShown(dialog, [&] {
        stillOpen = dialog.isVisible();
        cursorBack = QApplication::overrideCursor() == nullptr;
        dialog.B_CancelaClick();
    });
    EXPECT_FALSE(open(sql).has_value());
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(cursorBack);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("ORA-")) << messages.shown[0].text.toStdString();
}

TEST_F(PesquisaGlobal7ReportTest, SingleChoiceByKeyboardReturnsTheCurrentRowsFirstColumn) {
    const std::string sql =
        "select d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo from norva_pec.destino_abate d "
        "where d.tipo_destino = 'P' order by d.prioridade";
    bool checksHidden = false;
    QString secondCaption;
    int rows = -1;
    bool gridFocused = false;
    whenShown(dialog, [&] {
        checksHidden = grid()->isColumnHidden(0) && child<QWidget>("pnlMultiplasSelecao")->isHidden();
        secondCaption = grid()->model()->headerData(2, Qt::Horizontal).toString();
        activate(dialog);
        QLineEdit* word = child<QLineEdit>("Word_Search");
        word->setFocus();
        word->setText("e");
        QTest::keyClick(word, Qt::Key_Return);  // searches (CE, CH, MI) and goes to the grid
        rows = dialog.cdsMain.recordCount();
        gridFocused = grid()->hasFocus();
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);  // OK
    });
    EXPECT_EQ(open(sql, false), QStringList{"CH"});
    EXPECT_TRUE(checksHidden);
    EXPECT_EQ(secondCaption, QString::fromUtf8("Descrição"));
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(gridFocused);
}

}  // namespace
}  // namespace norva::search::test

namespace norva::search::test {
namespace {

// Words as users type them, run through the stand-in: % and _ keep their
// pattern meaning, quotes, backslashes and accents are plain text.
const std::string kLongWord(500, 'x');

TEST_F(PesquisaGlobal7ReportTest, WordSearchesThroughTheDatabase) {
    const struct {
        const char* word;
        int operador;  // 1 Iniciado ... 3 Contendo
        int rows;      // of CE, CH, MI, PD (active)
    } cases[] = {
        {"", 1, 4},   {"%", 3, 4},     {"_", 3, 4}, {"M_RCADO", 1, 1},      {"co%ni", 3, 1},
        {"\\", 3, 0}, {"pé d'", 3, 1}, {"'", 3, 1}, {"x' or '1'='1", 3, 0}, {kLongWord.c_str(), 3, 0},
    };
    for (const auto& c : cases) {
        int rows = -1;
        whenShown(dialog, [&] {
            child<QComboBox>("ComboBox2")->setCurrentIndex(c.operador - 1);
            child<QLineEdit>("Word_Search")->setText(QString::fromUtf8(c.word));
            forms::runHandler([&] { dialog.B_LocalizaClick(); });
            rows = dialog.cdsMain.active() ? dialog.cdsMain.recordCount() : -1;
            if (dialog.isVisible()) dialog.B_CancelaClick();
        });
        open();
        EXPECT_EQ(rows, c.rows) << c.word;
        EXPECT_TRUE(messages.shown.empty()) << c.word;
    }
}

TEST_F(PesquisaGlobal7ReportTest, F3SearchesFromAnywhereEvenWithAnEmptyWord) {
    Lines afterF3;
    whenShown(dialog, [&] {
        activate(dialog);
        child<QLineEdit>("Word_Search")->clear();
        child<QComboBox>("ComboBox2")->setCurrentIndex(0);  // Iniciado
        dialog.query.setSql({"-- before F3"});
        QTest::keyClick(grid(), Qt::Key_F3);
        afterF3 = dialog.query.sql();
        dialog.B_CancelaClick();
    });
    open();
    ASSERT_GE(afterF3.size(), 5u);
    EXPECT_EQ(afterF3[4], "WHERE Upper(\"Descrição\") LIKE '%' ");
}

TEST_F(PesquisaGlobal7ReportTest, TheWordStaysFromOneOpeningToTheNextAndFiltersItsFirstSearch) {
    whenShown(dialog, [&] {
        search("e");  // CE, CH, MI: the dialog stays open
        dialog.B_CancelaClick();
    });
    open();
    int rows = -1;
    QString word;
    whenShown(dialog, [&] {
        word = child<QLineEdit>("Word_Search")->text();
        rows = dialog.cdsMain.recordCount();
        dialog.B_CancelaClick();
    });
    open();
    EXPECT_EQ(word, "e");
    EXPECT_EQ(rows, 3);
}

TEST_F(PesquisaGlobal7ReportTest, MoreThanThreeEntriesFitColumnsToContentElseShareTheGrid) {
    const struct {
        std::string sql;
        QHeaderView::ResizeMode mode;
    } cases[] = {
        // SEL, Destino, Descrição: three entries.
        {kDestinos, QHeaderView::Stretch},
        {"select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\", d.prioridade \"Prioridade\" "
         "from norva_pec.destino_abate d",
         QHeaderView::ResizeToContents},
    };
    for (const auto& c : cases) {
        QHeaderView::ResizeMode mode = QHeaderView::Interactive;
        whenShown(dialog, [&] {
            mode = grid()->horizontalHeader()->sectionResizeMode(1);
            dialog.B_CancelaClick();
        });
        open(c.sql);
        EXPECT_EQ(mode, c.mode) << c.sql;
    }
}

}  // namespace
}  // namespace norva::search::test
