#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "TestSupport.h"
#include "hostdb/DemoFiles.h"

namespace norva::hostdb {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

DemoRequest tinyRequest(const std::string& path) {
    DemoRequest request;
    request.databasePath = path;
    request.options.headsPerDay = 10;
    request.options.days = 1;
    request.options.chambers = 2;
    request.options.firstDate = "02/09/2024";
    return request;
}

std::map<std::string, std::string> readKeyValues(const std::string& path) {
    std::map<std::string, std::string> values;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        auto eq = line.find('=');
        if (eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 1);
    }
    return values;
}

unsigned modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

TEST(DemoFilesTest, WritesDatabaseAndOwnerOnlyConnectionAndSettings) {
    TempDir dir;
    ::mode_t old = ::umask(0);  // even a permissive umask must not widen the files
    DemoFiles files = createDemoDatabase(tinyRequest(dir.file("plant.db")));
    ::umask(old);

    EXPECT_EQ(files.databasePath, dir.file("plant.db"));
    EXPECT_EQ(files.connectionPath, dir.file("plant.connection"));
    EXPECT_EQ(files.settingsPath, dir.file("plant.settings"));
    EXPECT_TRUE(fs::exists(files.databasePath));
    EXPECT_EQ(modeOf(files.connectionPath), 0600u);
    EXPECT_EQ(modeOf(files.settingsPath), 0600u);

    auto connection = readKeyValues(files.connectionPath);
    EXPECT_EQ(connection["SERVER NAME"], "sqlite:" + files.databasePath);
    EXPECT_EQ(connection["USER NAME"], "QUALIDADE");
    EXPECT_EQ(connection["PASSWORD"], files.summary.userPassword);
    EXPECT_EQ(connection["DEFAULT COMPANY"], "1");
    auto settings = readKeyValues(files.settingsPath);
    EXPECT_EQ(settings["ROLE_PASSWORD"], files.summary.rolePassword);
    EXPECT_EQ(settings["OFFLINE_USER_PASSWORD"], files.summary.offlinePassword);

    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
}

TEST(DemoFilesTest, ReplacesExistingFilesOnlyWhenForced) {
    TempDir dir;
    DemoRequest request = tinyRequest(dir.file("plant.db"));
    DemoFiles first = createDemoDatabase(request);
    EXPECT_THROW(createDemoDatabase(request), std::runtime_error);
    EXPECT_EQ(readKeyValues(first.connectionPath)["PASSWORD"], first.summary.userPassword);

    request.force = true;
    DemoFiles second = createDemoDatabase(request);
    EXPECT_EQ(readKeyValues(second.connectionPath)["PASSWORD"], second.summary.userPassword);
    EXPECT_NE(first.summary.userPassword, second.summary.userPassword);
    EXPECT_EQ(modeOf(second.settingsPath), 0600u);
}

TEST(DemoFilesTest, BadRequestsLeaveNothingBehind) {
    TempDir dir;
    EXPECT_THROW(createDemoDatabase(tinyRequest(dir.file("plant.sqlite"))), std::invalid_argument);
    EXPECT_THROW(createDemoDatabase(tinyRequest(dir.file("missing/plant.db"))), std::runtime_error);
    DemoRequest badDate = tinyRequest(dir.file("plant.db"));
    badDate.options.firstDate = "32/01/2024";
    EXPECT_THROW(createDemoDatabase(badDate), std::invalid_argument);
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

}  // namespace
}  // namespace norva::hostdb
