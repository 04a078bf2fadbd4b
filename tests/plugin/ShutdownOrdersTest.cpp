// Host shutdown orders: every way a host may end, after every way it may have
// used the report window, ends the process cleanly.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "SmallDemoPlant.h"
#include "TempFolder.h"
#include "hostdb/DemoFiles.h"

namespace {

// The host runs in a child process, so a crash while it unloads the module or leaves main ends
// that child and not the test. The result is the child's exit code, or 1000 plus the signal
// number: an abort, signal 6, gives 1006, which no exit code (0 to 255) can equal.
int runHost(const std::string& order, const std::string& window, const std::string& connection) {
    const pid_t child = fork();
    if (child == 0) {
        execl(NORVA_SHUTDOWN_HOST, NORVA_SHUTDOWN_HOST, order.c_str(), window.c_str(), connection.c_str(),
              static_cast<char*>(nullptr));
        // Reached when execl fails. _exit leaves without running the exit handlers or flushing the
        // buffers copied from the test process, and 127 fails the comparison with 0.
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    if (WIFSIGNALED(status)) return 1000 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

TEST(HostShutdown, EveryOrderAfterEveryUseOfTheWindowExitsCleanly) {
    const norva::test::TempFolder folder;
    const auto files = norva::test::createSmallDemoPlant(folder.path, 4);

    for (const char* order : {"libexit-dlclose", "libexit-exit", "exit", "app-destroyed-dlclose", "own-app"})
        for (const char* window : {"none", "modal", "nonmodal-open", "nonmodal-closed"})
            EXPECT_EQ(runHost(order, window, files.connectionPath), 0)
                << order << " after " << window << " (1000 + n: killed by signal n)";
}

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a platform the caller has already set. The hosts inherit the variable
    // through fork and execl.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
