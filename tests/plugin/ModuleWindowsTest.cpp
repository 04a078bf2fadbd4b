// Loads the built module as a host does: the session it opens from the
// host's text, the calls made out of order, and its report windows.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <vector>

#include "LoadedModule.h"
#include "SmallDemoPlant.h"
#include "db/sqlite/engine/StandIn.h"
#include "hostdb/DemoFiles.h"

namespace {

using norva::test::errorOf;
using norva::test::visibleWindowsTitled;

// R10 as the host loads it.
struct LoadedModule : norva::test::LoadedModule {
    LoadedModule() : norva::test::LoadedModule(NORVA_MODULE_PATH, "Ex_F_RMapaRegistroPHV6") {}
};

// One small demo plant for the program. Its role password starts with a
// digit, as about a quarter of the passwords of the database's form do.
class DigitFirstPlant {
public:
    static constexpr const char* kRolePassword = "7K2Q9ZP4M1X8C3V6B5N0L2J4H7G9F";

    static const DigitFirstPlant& instance() {
        static DigitFirstPlant plant;
        return plant;
    }
    const std::string& connectionText() const { return text_; }

private:
    DigitFirstPlant() {
        char tmpl[] = "/tmp/norva-module-XXXXXX";
        folder_ = mkdtemp(tmpl);
        const auto files = norva::test::createSmallDemoPlant(folder_, 4);
        sqlite3* db = nullptr;
        sqlite3_open(files.databasePath.c_str(), &db);
        norva::db::sqlite::admin::addRole(db, "NORVA_USER", kRolePassword);
        sqlite3_close(db);
        std::ofstream(files.settingsPath, std::ios::trunc) << "ROLE_PASSWORD=" << kRolePassword << "\n";
        std::stringstream text;
        text << std::ifstream(files.connectionPath).rdbuf();
        text_ = text.str();
    }
    ~DigitFirstPlant() { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    std::string text_;
};

int reportWindows() { return visibleWindowsTitled(QString::fromUtf8("R10 - Registro de pH em Meias Carcaças")); }

}  // namespace

TEST(Module, TwoNonModalOpeningsGiveTwoWindowsUntilUnload) {
    {
        LoadedModule module;
        ASSERT_TRUE(module.ready()) << dlerror();
        module.sync(0, 0, DigitFirstPlant::instance().connectionText().c_str());
        module.open(0, 0);
        module.open(0, 0);
        EXPECT_EQ(reportWindows(), 2);
        module.libExit();
        EXPECT_THROW(module.open(0, 0), std::exception) << "a call after LibExit must fail clearly";
    }
    EXPECT_EQ(reportWindows(), 0) << "unloading releases the windows it owned";
}

TEST(Module, AWindowLeftOpenAfterLibExitOffersOnlySairAndSaysWhy) {
    LoadedModule module;
    ASSERT_TRUE(module.ready()) << dlerror();
    module.sync(0, 0, DigitFirstPlant::instance().connectionText().c_str());
    module.open(0, 0);
    module.libExit();
    QWidget* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8("R10 - Registro de pH em Meias Carcaças"))
            window = w;
    ASSERT_NE(window, nullptr) << "the window lives until the module unloads";
    const auto enabled = [&](const char* name) {
        auto* button = window->findChild<QAbstractButton*>(QString::fromLatin1(name));
        return button ? button->isEnabled() : false;
    };
    EXPECT_FALSE(enabled("B_Visualiza"));
    EXPECT_FALSE(enabled("B_Imprime"));
    EXPECT_TRUE(enabled("B_Sair"));
    for (QAction* action : window->findChildren<QAction*>()) {
        if (action->objectName() == "Visualiza1" || action->objectName() == "Imprime1") {
            EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
        }
    }
    auto* line = window->findChild<QLabel*>(QStringLiteral("L_ModuloFechado"));
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisible());
    EXPECT_TRUE(line->text().contains(QString::fromUtf8("módulo de relatórios foi fechado")));
    // The search buttons of the parameters need the released dialog too.
    for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) {
        if (b->objectName() != "B_Sair" && b->isVisible()) {
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        }
    }
}

TEST(Module, ConnectsWithARolePasswordThatStartsWithADigit) {
    LoadedModule module;
    ASSERT_TRUE(module.ready()) << dlerror();
    EXPECT_EQ(errorOf([&] { module.sync(0, 0, DigitFirstPlant::instance().connectionText().c_str()); }), "(no error)");
    EXPECT_EQ(errorOf([&] { module.setCompany(2); }), "(no error)");
    module.libExit();
}

TEST(Module, OnlyTheValuesItUsesMustBeValidInTheLocalesCharacterSet) {
    LoadedModule module;
    ASSERT_TRUE(module.ready()) << dlerror();
    const std::string text = DigitFirstPlant::instance().connectionText();
    // Latin-1 bytes in a UTF-8 locale, on lines the module ignores.
    const std::string ignored = "COMENTARIO=Usu\xe1rio\r\n\xff\xfe\r\n" + text + "OBS=S\xe3o Paulo\r\n";
    EXPECT_EQ(errorOf([&] { module.sync(0, 0, ignored.c_str()); }), "(no error)");

    const std::string badValue = "USER NAME=Jo\xe3o\r\n" + text;
    const std::string error = errorOf([&] { module.sync(0, 0, badValue.c_str()); });
    EXPECT_NE(error.find("\"USER NAME\""), std::string::npos) << error;
    EXPECT_EQ(error.find("Jo"), std::string::npos) << "the message names the key, not the value";
    module.libExit();
}

TEST(Module, CallsBeforeDBSyncXESayTheModuleIsNotConnectedYet) {
    LoadedModule module;
    ASSERT_TRUE(module.ready()) << dlerror();
    for (const auto& [name, call] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"SetEmpresa", [&] { module.setCompany(3); }},
             {"Ex_F_RMapaRegistroPHV6", [&] { module.open(0, 1); }},
             {"Ex_F_RMapaRegistroPHV6", [&] { module.open(0, 0); }}}) {
        const std::string error = errorOf(call);
        EXPECT_NE(error.find(name + ": o módulo R10 ainda não está conectado"), std::string::npos) << error;
    }
    EXPECT_EQ(reportWindows(), 0);
    module.libExit();
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // As the plant runs; QApplication takes the locale from the environment.
    qputenv("LC_ALL", "pt_BR.UTF-8");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
