// What the user sees of the two search dialogs at their own sizes: texts that
// fit their widgets, no sibling over another, a disabled command that looks
// disabled, grid columns that show their content.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolButton>

#include "FontFamilies.h"
#include "StandInFixture.h"
#include "search/C_PesquisaGlobal7.h"
#include "search/C_PesquisaGlobal7Report.h"

namespace norva::search::test {
namespace {

// The widest item of a drop-down list fits its text field.
void expectItemsFit(QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QRect field =
        combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_LE(combo->fontMetrics().horizontalAdvance(combo->itemText(i)), field.width())
            << combo->objectName().toStdString() << ": " << combo->itemText(i).toStdString();
}

// The visible widgets of a panel's search line lie inside it and apart.
void expectApartAndInside(QWidget* panel, const QList<QWidget*>& widgets) {
    std::vector<std::pair<QString, QRect>> boxes;
    for (QWidget* w : widgets) {
        if (!w->isVisible()) continue;
        const QRect box(w->mapTo(panel, QPoint(0, 0)), w->size());
        EXPECT_TRUE(panel->rect().contains(box)) << w->objectName().toStdString() << " is cut";
        EXPECT_GE(w->height(), w->minimumSizeHint().height()) << w->objectName().toStdString();
        for (const auto& [name, other] : boxes)
            EXPECT_FALSE(box.intersects(other)) << w->objectName().toStdString() << " overlaps " << name.toStdString();
        boxes.emplace_back(w->objectName(), box);
    }
}

bool showsNavy(QWidget* w) {
    const QImage image = w->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() < 40 && c.green() < 40 && c.blue() > 90) return true;
        }
    return false;
}

class DialogLooks : public ::testing::Test {
protected:
    StandInDatabase database;
    MessageRecorder messages;
};

TEST_F(DialogLooks, MultipleChoiceSearchLineWithAndWithoutTheActiveBoxes) {
    TF_PesquisaGlobal7Report dialog;
    dialog.query.setConnection(&database.connection());
    // The destination statement shows the boxes; without its ATIVO column
    // they are hidden.
    for (const std::string& sql :
         {std::string(kDestinos), std::string("select 0 SEL, d.sigla \"Destino\", d.descricao \"Descrição\" "
                                              "from norva_pec.destino_abate d order by prioridade")}) {
        bool localizaNavyWhenDisabled = true, localizaNavyWhenEnabled = false;
        std::set<std::string> families;
        whenShown(dialog, [&] {
            families = norva::test::fontFamilies(&dialog);
            auto* panel = dialog.findChild<QFrame*>("Panel1");
            expectItemsFit(dialog.findChild<QComboBox*>("ComboBox2"));
            QList<QWidget*> line;
            for (const char* name : {"ComboBox1", "ComboBox2", "Word_Search", "RadioMaiuscula", "RadioMinuscula",
                                     "RadioIdentico", "pnlAtivo"})
                line << dialog.findChild<QWidget*>(name);
            expectApartAndInside(panel, line);
            for (const char* name : {"RadioMaiuscula", "RadioMinuscula", "RadioIdentico"}) {
                auto* radio = dialog.findChild<QRadioButton*>(name);
                EXPECT_GE(radio->width(), radio->sizeHint().width()) << name;
            }
            auto* localiza = dialog.findChild<QToolButton*>("B_Localiza");
            dialog.findChild<QLineEdit*>("Word_Search")->clear();
            localizaNavyWhenDisabled = showsNavy(localiza);
            dialog.findChild<QLineEdit*>("Word_Search")->setText("x");
            localizaNavyWhenEnabled = showsNavy(localiza);
            dialog.B_CancelaClick();
        });
        dialog.parametrosPesquisa.Sql = sql;
        dialog.parametrosPesquisa.utilizaMultiplasSelecao = true;
        dialog.Open();
        EXPECT_EQ(families, (std::set<std::string>{"Liberation Sans"}));
        EXPECT_FALSE(localizaNavyWhenDisabled) << "a disabled Localizar must look disabled";
        EXPECT_TRUE(localizaNavyWhenEnabled);
    }
}

TEST_F(DialogLooks, SingleChoiceColumnsShowTheirContentAndFillTheGrid) {
    TF_PesquisaGlobal7 dialog;
    dialog.query.setConnection(&database.connection());
    whenShown(dialog, [&] {
        auto* grid = dialog.findChild<QTableView*>("DBGrid1");
        expectItemsFit(dialog.findChild<QComboBox*>("ComboBox2"));
        int total = 0;
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            if (grid->isColumnHidden(column)) continue;
            total += grid->columnWidth(column);
            for (int row = 0; row < grid->model()->rowCount(); ++row) {
                const QString text = grid->model()->index(row, column).data().toString();
                EXPECT_LE(grid->fontMetrics().horizontalAdvance(text), grid->columnWidth(column)) << text.toStdString();
            }
        }
        EXPECT_GE(total, grid->viewport()->width()) << "no empty part of the grid beside cut texts";
        EXPECT_FALSE(grid->wordWrap());
        dialog.B_CancelaClick();
    });
    dialog.Open("select d.sigla \"Destino\", d.descricao \"Descrição\" from norva_pec.destino_abate d", 1, 2, 3,
                pgWordSearch, "");
}

}  // namespace
}  // namespace norva::search::test
