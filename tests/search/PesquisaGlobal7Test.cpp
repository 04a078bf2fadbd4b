#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>

#include "StandInFixture.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/SearchSql.h"

namespace norva::search::test {
namespace {

using Lines = std::vector<std::string>;

// Five of the six fixture rows have type 'P'; Outro is left out. There is no ORDER BY here, so a
// sort comes only from the order field passed to open.
const std::string kStatement =
    "select d.sigla \"Destino\", d.descricao \"Descrição\", d.ativo from norva_pec.destino_abate d "
    "where d.tipo_destino = 'P'";

class PesquisaGlobal7Test : public ::testing::Test {
protected:
    void SetUp() override { dialog.query.setConnection(&database.connection()); }

    // ASSERT_* needs a void function, so a wrong name is reported with EXPECT and the null pointer
    // still goes back to the caller.
    template <class T>
    T* child(const char* name) {
        T* found = dialog.findChild<T*>(name);
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QLineEdit* word() { return child<QLineEdit>("Word_Search"); }
    QTableView* grid() { return child<QTableView>("DBGrid1"); }
    // Searches with whatever column, operator and case option are chosen at that moment.
    // Untouched, they give Upper("Descrição") LIKE '%...%', as the first test shows.
    void search(const QString& text) {
        word()->setText(text);
        child<QToolButton>("B_Localiza")->click();
    }
    // resultField counts from 1: for kStatement 1 is Destino, 2 Descrição and 3 ativo. Note that
    // orderField comes before style here but after it in Open.
    db::Variant open(int resultField, const std::string& orderField = {}, pgStyle style = pgWordSearch) {
        return dialog.Open(kStatement, resultField, 2, 3, style, orderField);
    }

    // Members are destroyed in reverse order, so the dialog, whose query points at the connection,
    // goes before the database that owns it.
    StandInDatabase database;
    MessageRecorder messages;
    TF_PesquisaGlobal7 dialog;
};

// Follows one query through four states. The filter line exists only after a search and is
// replaced by the next one, while the sort line changes only on the title click. Blanks are
// trimmed on the way: " Destino " sorts by "Destino" and " e " searches for '%E%'.
TEST_F(PesquisaGlobal7Test, QueryLinesFollowOpenSearchAndTitleClick) {
    const Lines afterOpen{"SELECT * FROM (", kStatement, ")", kWhereMarker, kOrderByMarker, "ORDER BY \"Destino\""};
    const Lines afterSearch{
        "SELECT * FROM (",     kStatement, ")", kWhereMarker, "WHERE Upper(\"Descrição\") LIKE '%E%' ", kOrderByMarker,
        "ORDER BY \"Destino\""};
    const Lines afterSort{"SELECT * FROM (",
                          kStatement,
                          ")",
                          kWhereMarker,
                          "WHERE Upper(\"Descrição\") LIKE '%E%' ",
                          kOrderByMarker,
                          "ORDER BY \"Descrição\""};
    const Lines afterSecondSearch{"SELECT * FROM (",
                                  kStatement,
                                  ")",
                                  kWhereMarker,
                                  "WHERE Lower(\"Descrição\") LIKE '%i%' ",
                                  kOrderByMarker,
                                  "ORDER BY \"Descrição\""};
    std::vector<std::pair<Lines, Lines>> seen;  // expected, actual
    std::vector<std::string> firstRows;
    whenShown(dialog, [&] {
        seen.push_back({afterOpen, dialog.query.sql()});
        search(" e ");
        seen.push_back({afterSearch, dialog.query.sql()});
        // Sections count from 0, so 1 is Descrição. The signal is emitted directly, with no mouse
        // position to work out.
        emit grid()->horizontalHeader()->sectionClicked(1);
        seen.push_back({afterSort, dialog.query.sql()});
        firstRows.push_back(dialog.cdsMain.fieldByName("Destino").asString());
        child<QRadioButton>("RadioMinuscula")->setChecked(true);
        // Rússia now matches too, but Chile still sorts first, hence CH twice in firstRows.
        search("I");
        seen.push_back({afterSecondSearch, dialog.query.sql()});
        firstRows.push_back(dialog.cdsMain.fieldByName("Destino").asString());
        dialog.B_CancelaClick();
    });
    open(1, " Destino ");
    // Without this check, steps that never ran would leave seen empty and the loop below would
    // pass without comparing anything.
    ASSERT_EQ(seen.size(), 4u);
    for (size_t step = 0; step < seen.size(); ++step) EXPECT_EQ(seen[step].second, seen[step].first) << "step " << step;
    // Sorted by description: Chile, Comunidade Europeia, Mercado Interno.
    EXPECT_EQ(firstRows, (std::vector<std::string>{"CH", "CH"}));
    EXPECT_FALSE(dialog.cdsMain.active());
}

TEST_F(PesquisaGlobal7Test, SearchFindingOneRowClosesAndReturnsItsValue) {
    const struct {
        const char* word;
        int resultField;
        const char* expected;
    } cases[] = {
        {"chi", 1, "CH"},
        {"pé d'água", 1, "PD"},  // the quote is searched for, not obeyed
        {"rúss", 3, "0"},        // the value keeps its field's kind
    };
    for (const auto& c : cases) {
        // No OK follows: open returns only because the search leaves one row. For example "chi"
        // becomes '%CHI%', which matches Chile alone.
        whenShown(dialog, [&] { search(QString::fromUtf8(c.word)); });
        const db::Variant result = open(c.resultField);
        EXPECT_EQ(result.asString(), c.expected) << c.word;
        EXPECT_EQ(result.isNumber(), c.resultField == 3) << c.word;
    }
}

TEST_F(PesquisaGlobal7Test, SearchFindingSeveralRowsStaysOpenOnTheFirstWithoutMessage) {
    bool stillOpen = false;
    // Starts at -1 so that steps that never ran cannot be mistaken for a search with no rows.
    int rows = -1;
    QString emptySearchRows;
    whenShown(dialog, [&] {
        // With its quotes doubled this is one odd word that matches nothing. Were the quotes to
        // end the literal, the OR would let every row through. Finding no rows must also leave the
        // dialog open for the next search.
        search("x' OR '1'='1");
        emptySearchRows = QString::number(dialog.cdsMain.recordCount());
        // Matches Comunidade Europeia, Chile and Mercado Interno. Pé D'Água stays out because É is
        // not E.
        search("e");
        stillOpen = dialog.isVisible();
        rows = dialog.cdsMain.recordCount();
        dialog.cdsMain.last();  // the search moved it back; now prove OK takes the grid's row
        grid()->setCurrentIndex(grid()->model()->index(2, 0));
        dialog.B_OKClick();
    });
    const db::Variant result = open(1);
    EXPECT_EQ(emptySearchRows, "0");
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(result.asString(), "MI");
}

TEST_F(PesquisaGlobal7Test, KeyboardFollowsTheLocalMenus) {
    bool gridFocused = false;
    int rows = -1;
    whenShown(dialog, [&] {
        // Qt gives keyboard focus only within the active window; without this, hasFocus below
        // would be false.
        activate(dialog);
        word()->setFocus();
        word()->setText("e");
        QTest::keyClick(word(), Qt::Key_Return);  // searches and goes to the grid
        rows = dialog.cdsMain.recordCount();
        gridFocused = grid()->hasFocus();
        QTest::keyClick(grid(), Qt::Key_Down);
        QTest::keyClick(grid(), Qt::Key_Return);  // OK
    });
    // The order field fixes the rows as CE, CH, MI, so one Down from the first row lands on CH.
    const db::Variant result = open(1, "Destino");
    EXPECT_EQ(rows, 3);
    EXPECT_TRUE(gridFocused);
    EXPECT_EQ(result.asString(), "CH");  // second of CE, CH, MI
}

// The statement has rows to choose from, so a null result can come only from cancelling.
TEST_F(PesquisaGlobal7Test, EveryWayOfCancellingReturnsNull) {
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
        whenShown(dialog, cancel);
        EXPECT_TRUE(open(1).isNull()) << name;
        EXPECT_FALSE(dialog.isVisible()) << name;
    }
}

// Field 1 is the hidden column, yet resultField 1 still returns its value: hiding does not
// renumber the fields. OK without a selection takes the first row, CE, which has the lowest
// prioridade.
TEST_F(PesquisaGlobal7Test, RowidColumnIsHiddenAndNotOfferedButCounts) {
    const std::string statement =
        "select d.sigla \"ROWID\", d.descricao \"Descrição\" from norva_pec.destino_abate d "
        "where d.tipo_destino = 'P' order by d.prioridade";
    QStringList offered;
    QString chosen;
    bool rowidHidden = false;
    whenShown(dialog, [&] {
        QComboBox* columns = child<QComboBox>("ComboBox1");
        for (int i = 0; i < columns->count(); ++i) offered << columns->itemText(i);
        chosen = columns->currentText();
        rowidHidden = grid()->isColumnHidden(0) && !grid()->isColumnHidden(1);
        dialog.B_OKClick();
    });
    const db::Variant result = dialog.Open(statement, 1, 2, 3, pgWordSearch, "");
    EXPECT_EQ(offered, QStringList{QString::fromUtf8("Descrição")});
    EXPECT_EQ(chosen, QString::fromUtf8("Descrição"));
    EXPECT_TRUE(rowidHidden);
    EXPECT_EQ(result.asString(), "CE");
}

TEST_F(PesquisaGlobal7Test, RefusedSearchShowsTheDatabaseMessageAndStaysOpen) {
    bool stillOpen = false;
    bool cursorBack = false;
    whenShown(dialog, [&] {
        child<QComboBox>("ComboBox1")->setCurrentText("ATIVO");
        child<QComboBox>("ComboBox2")->setCurrentText("=");
        // Leaves the column bare, giving "ATIVO" = 'abc', a number against text that is no number,
        // which the database refuses. Under Upper() it would be a comparison of texts that merely
        // finds nothing.
        child<QRadioButton>("RadioIdentico")->setChecked(true);
        search("abc");
        stillOpen = dialog.isVisible();
        // No override cursor may remain after the error, or the application would keep showing it.
        cursorBack = QApplication::overrideCursor() == nullptr;
        dialog.B_CancelaClick();
    });
    EXPECT_TRUE(open(1).isNull());
    EXPECT_TRUE(stillOpen);
    EXPECT_TRUE(cursorBack);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_TRUE(messages.shown[0].text.startsWith("ORA-")) << messages.shown[0].text.toStdString();
    EXPECT_EQ(messages.shown[0].icon, forms::MessageIcon::Error);
}

TEST_F(PesquisaGlobal7Test, SingleStyleHidesTheSearchAndIgnoresF3) {
    bool searchBarHidden = false;
    Lines before, after;
    whenShown(dialog, [&] {
        activate(dialog);
        searchBarHidden = child<QWidget>("Panel1")->isHidden() && child<QWidget>("B_Localiza")->isHidden();
        before = dialog.query.sql();
        // F3 must not run a search here: the query lines have to be the same before and after.
        // Return on the grid still works as OK.
        QTest::keyClick(grid(), Qt::Key_F3);
        after = dialog.query.sql();
        QTest::keyClick(grid(), Qt::Key_Return);
    });
    const db::Variant result = open(2, "Destino", pgSingle);
    EXPECT_TRUE(searchBarHidden);
    EXPECT_EQ(after, before);
    EXPECT_EQ(result.asString(), "Comunidade Europeia");
}

// The statement has three fields, so 9 is out of range. The exception must reach the caller of
// Open, and the dataset must be closed on this path too.
TEST_F(PesquisaGlobal7Test, ResultFieldOutsideTheFieldsFailsOnOk) {
    whenShown(dialog, [&] { dialog.B_OKClick(); });
    EXPECT_THROW(open(9), std::out_of_range);
    EXPECT_FALSE(dialog.cdsMain.active());
}

}  // namespace
}  // namespace norva::search::test
