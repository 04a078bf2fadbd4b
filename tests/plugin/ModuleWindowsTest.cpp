// Loads the built module as a host does and opens the report twice without a
// modal session: both windows must exist at once.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hostdb/DemoFiles.h"

namespace {

int reportWindows() {
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == QString::fromUtf8("R10 - Registro de pH em Meias Carcaças")) ++n;
    return n;
}

}  // namespace

TEST(Module, TwoNonModalOpeningsGiveTwoWindowsUntilUnload) {
    char tmpl[] = "/tmp/norva-module-XXXXXX";
    const std::filesystem::path folder = mkdtemp(tmpl);
    norva::hostdb::DemoRequest request;
    request.databasePath = (folder / "plant.db").string();
    request.options.headsPerDay = 4;
    request.options.days = 1;
    request.options.chambers = 2;
    request.options.firstDate = "10/12/2026";
    const auto files = norva::hostdb::createDemoDatabase(request);
    std::stringstream text;
    text << std::ifstream(files.connectionPath).rdbuf();

    void* module = dlopen(NORVA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(module, nullptr) << dlerror();
    auto sync = reinterpret_cast<void (*)(int32_t, int32_t, const char*)>(dlsym(module, "DBSyncXE"));
    auto open = reinterpret_cast<void (*)(int32_t, uint8_t)>(dlsym(module, "Ex_F_RMapaRegistroPHV6"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(module, "LibExit"));
    ASSERT_TRUE(sync && open && libExit);

    sync(0, 0, text.str().c_str());
    open(0, 0);
    open(0, 0);
    EXPECT_EQ(reportWindows(), 2);
    libExit();
    EXPECT_THROW(open(0, 0), std::exception) << "a call after LibExit must fail clearly";
    dlclose(module);
    EXPECT_EQ(reportWindows(), 0) << "unloading releases the windows it owned";
    std::filesystem::remove_all(folder);
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
