#include <gtest/gtest.h>

#include <memory>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include "forms/MessageBox.h"
#include "forms/QtTranslation.h"

namespace norva::forms {
namespace {

// The captions of an edit field's own context menu, as Qt makes it now.
QStringList editMenu(QLineEdit* edit) {
    std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
    QStringList captions;
    for (QAction* action : menu->actions())
        if (!action->isSeparator()) captions << action->text().remove(QLatin1Char('&'));
    return captions;
}

bool activate(QWidget& window) {
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

// A host's window with Qt's standard buttons, and one of the module's.
class QtTranslationTest : public ::testing::Test {
protected:
    void SetUp() override {
        hostEdit = new QLineEdit(&host);
        buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &host);
        buttons->move(0, 30);
        moduleEdit = new QLineEdit(&module);
        markModuleWindow(&module);
        host.move(0, 0);
        module.move(400, 0);
        host.show();
        module.show();
        english = editMenu(hostEdit);
        ASSERT_TRUE(english.join(' ').contains(QStringLiteral("Select All"))) << english.join(' ').toStdString();
    }
    void TearDown() override { stopTranslatingQt(); }

    std::string cancel() const {
        return buttons->button(QDialogButtonBox::Cancel)->text().remove(QLatin1Char('&')).toStdString();
    }

    QDialog host, module;
    QLineEdit* hostEdit = nullptr;
    QLineEdit* moduleEdit = nullptr;
    QDialogButtonBox* buttons = nullptr;
    QStringList english;
};

TEST_F(QtTranslationTest, InAHostOnlyTheModulesActiveWindowsSpeakPortuguese) {
    ASSERT_TRUE(activate(host));
    ASSERT_TRUE(translateQtForModuleWindows());
    EXPECT_EQ(editMenu(hostEdit), english);

    ASSERT_TRUE(activate(module));
    const QStringList portuguese = editMenu(moduleEdit);
    EXPECT_TRUE(portuguese.join(' ').contains(QStringLiteral("Selecionar"))) << portuguese.join(' ').toStdString();
    // The language-change notice never reaches the host's window: its
    // standard button keeps the caption it was made with.
    QCoreApplication::processEvents();
    EXPECT_EQ(cancel(), "Cancel");

    ASSERT_TRUE(activate(host));
    QCoreApplication::processEvents();
    EXPECT_EQ(editMenu(hostEdit), english);
    EXPECT_EQ(cancel(), "Cancel");
}

TEST_F(QtTranslationTest, AnApplicationOfTheModulesOwnSpeaksPortugueseEverywhere) {
    ASSERT_TRUE(translateQtForApplication());
    QCoreApplication::processEvents();
    EXPECT_TRUE(editMenu(hostEdit).join(' ').contains(QStringLiteral("Selecionar")));
    EXPECT_EQ(cancel(), "Cancelar");
    stopTranslatingQt();
    EXPECT_EQ(editMenu(hostEdit), english);
}

TEST_F(QtTranslationTest, ThePrintDialogOverAModuleWindowSpeaksPortuguese) {
    ASSERT_TRUE(activate(module));
    ASSERT_TRUE(translateQtForModuleWindows());
    QPrinter printer;
    QPrintDialog dialog(&printer, &module);
    QStringList captions;
    for (auto* button : dialog.findChildren<QAbstractButton*>())
        if (!button->text().isEmpty()) captions << button->text().remove(QLatin1Char('&'));
    const std::string all = captions.join(QLatin1Char('|')).toStdString();
    EXPECT_NE(all.find("Imprimir"), std::string::npos) << all;
    EXPECT_NE(all.find("Cancelar"), std::string::npos) << all;
    static const QRegularExpression english(QStringLiteral("^(Print|Cancel|Options)\\b"));
    for (const QString& caption : captions) EXPECT_FALSE(english.match(caption).hasMatch()) << caption.toStdString();
}

TEST(ModuleWindows, DialogsAndPopupsOverAModuleWindowBelongToIt) {
    QDialog module, other;
    markModuleWindow(&module);
    QDialog over(&module);
    QLineEdit inside(&over);
    EXPECT_TRUE(belongsToModuleWindow(&inside));
    EXPECT_TRUE(belongsToModuleWindow(&module));
    EXPECT_FALSE(belongsToModuleWindow(&other));

    // A message is captioned with the module's window it opens over.
    module.setWindowTitle(QStringLiteral("R10 - Registro de pH em Meias Carcaças"));
    over.setWindowTitle(QStringLiteral("Pesquisa "));
    other.setWindowTitle(QStringLiteral("Host"));
    EXPECT_EQ(messageTitle(&module).toStdString(), "R10 - Registro de pH em Meias Carcaças");
    EXPECT_EQ(messageTitle(&inside).toStdString(), "Pesquisa ");
    EXPECT_EQ(messageTitle(&other), QGuiApplication::applicationDisplayName());
    EXPECT_EQ(messageTitle(nullptr), QGuiApplication::applicationDisplayName());
}

}  // namespace
}  // namespace norva::forms
