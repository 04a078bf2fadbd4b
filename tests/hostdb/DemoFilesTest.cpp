#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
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
    EXPECT_EQ(modeOf(files.databasePath), 0600u) << "it holds the password hashes";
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

// The folder is swapped as a whole; named through a link, the link must
// still be a link to it afterwards, not be exchanged for a new folder.
TEST(DemoFilesTest, AFolderNamedThroughALinkStaysBehindTheLink) {
    TempDir dir;
    fs::create_directory(dir.file("real"));
    fs::create_directory_symlink("real", dir.file("link"));
    DemoRequest request = tinyRequest(dir.file("link/plant.db"));
    createDemoDatabase(request);
    request.force = true;
    const DemoFiles second = createDemoDatabase(request);
    EXPECT_TRUE(fs::is_symlink(dir.file("link")));
    EXPECT_EQ(readKeyValues(dir.file("real/plant.connection"))["PASSWORD"], second.summary.userPassword);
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

std::string contentOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Files may grow to `bytes` while it lives; past that a write fails with
// EFBIG, as on a disk that fills up (the signal that would end the process
// is ignored, as a write error is what the code must handle).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

TEST(DemoFilesTest, AFailedWriteKeepsThePreviousFilesAndNamesTheDatabase) {
    TempDir dir;
    DemoRequest request = tinyRequest(dir.file("plant.db"));
    const DemoFiles first = createDemoDatabase(request);
    const std::string database = contentOf(first.databasePath), connection = contentOf(first.connectionPath);
    ASSERT_GT(database.size(), 64u * 1024);

    request.force = true;
    request.options.seed = 99;
    try {
        FileSizeLimit full(64 * 1024);
        createDemoDatabase(request);
        ADD_FAILURE() << "the write did not fail";
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find(first.databasePath), std::string::npos) << e.what();
    }
    EXPECT_EQ(contentOf(first.databasePath), database);
    EXPECT_EQ(contentOf(first.connectionPath), connection);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"plant.connection", "plant.db", "plant.settings"}));
}

}  // namespace
}  // namespace norva::hostdb
