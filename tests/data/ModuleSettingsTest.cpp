#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "data/ModuleSettings.h"

using norva::data::ModuleSettings;
namespace fs = std::filesystem;

namespace {

fs::path writeSettings(const std::string& body, mode_t mode) {
    char tmpl[] = "/tmp/norva-settings-XXXXXX";
    const int fd = mkstemp(tmpl);
    close(fd);
    std::ofstream(tmpl) << body;
    chmod(tmpl, mode);
    return tmpl;
}

}  // namespace

TEST(ModuleSettings, ReadsTheKeysOfAnOwnerOnlyFile) {
    const auto path = writeSettings("# demo\nROLE_PASSWORD=ABC123\r\nOFFLINE_USER_PASSWORD=x=y\n", 0600);
    const auto s = ModuleSettings::load(path);
    EXPECT_EQ(s.rolePassword, "ABC123");
    EXPECT_EQ(s.offlineUserPassword, "x=y");
    EXPECT_EQ(s.sourcePath, path.string());
    fs::remove(path);
}

TEST(ModuleSettings, RefusesAFileOthersMayReadWithoutShowingItsContent) {
    const auto path = writeSettings("ROLE_PASSWORD=SECRETVALUE\n", 0644);
    try {
        ModuleSettings::load(path);
        FAIL() << "a world-readable settings file was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos);
        EXPECT_EQ(std::string(e.what()).find("SECRETVALUE"), std::string::npos);
    }
    fs::remove(path);
}

TEST(ModuleSettings, AMissingFileGivesEmptySettings) {
    EXPECT_TRUE(ModuleSettings::load("/nonexistent/norva.settings").rolePassword.empty());
}

TEST(ModuleSettings, LocatesTheFileBesideAStandInDatabase) {
    unsetenv("NORVA_R10PH_SETTINGS");
    EXPECT_EQ(ModuleSettings::locate("sqlite:/data/demo.db"), "/data/demo.settings");
    EXPECT_EQ(ModuleSettings::locate("/data/plant.db"), "/data/plant.settings");
    setenv("NORVA_R10PH_SETTINGS", "/etc/norva/r10.settings", 1);
    EXPECT_EQ(ModuleSettings::locate("sqlite:/data/demo.db"), "/etc/norva/r10.settings");
    unsetenv("NORVA_R10PH_SETTINGS");
}
