// A login when the process is short of memory: the password hash needs 8 MB
// of working memory, and its refusal must read as what it is, never as a
// wrong password. Each login runs in a child process under an address-space
// cap a few megabytes above what the process already holds.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "StandInFixture.h"
#include "db/DbError.h"

namespace norva::db::sqlite {
namespace {

using test::StandInFixture;

size_t addressSpaceBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7)) * 1024;
    return 0;
}

// What the login answers ("connected" or its error), with `roomBytes` of
// address space left above what the process holds.
std::string loginWithRoom(StandInFixture& fx, size_t roomBytes, const std::string& password) {
    int out[2];
    if (::pipe(out) != 0) return "pipe failed";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(out[0]);
        std::string answer;
        const rlim_t cap = addressSpaceBytes() + roomBytes;
        const rlimit limit{cap, cap};
        ::setrlimit(RLIMIT_AS, &limit);
        try {
            fx.connect("operador", password);
            answer = "connected";
        } catch (const DbError& e) {
            answer = e.what();
        } catch (const std::bad_alloc&) {
            answer = "std::bad_alloc";
        }
        [[maybe_unused]] const ssize_t written = ::write(out[1], answer.data(), answer.size());
        ::_exit(0);
    }
    ::close(out[1]);
    std::string answer;
    char buffer[512];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "child ended by signal " + std::to_string(WTERMSIG(status));
    return answer;
}

TEST(StandInLoginMemory, ARefusedHashMemoryIsNeverAWrongPassword) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reserves more address space than the caps leave";
#endif
    StandInFixture fx;
    constexpr size_t MB = 1024 * 1024;
    int hashRefused = 0;
    for (const size_t room : {1 * MB, 3 * MB, 5 * MB, 7 * MB}) {
        const std::string answer = loginWithRoom(fx, room, "senha-operador");
        SCOPED_TRACE(std::to_string(room / MB) + " MB: " + answer);
        EXPECT_EQ(answer.find("ORA-01017"), std::string::npos);
        EXPECT_EQ(answer.rfind("ORA-04030", 0), 0u);
        if (answer.find("memória insuficiente para conferir a senha") != std::string::npos) ++hashRefused;
    }
    EXPECT_GT(hashRefused, 0) << "no cap reached the password check";
    // With room enough the same login answers, and a wrong password is still one.
    EXPECT_EQ(loginWithRoom(fx, 256 * MB, "senha-operador"), "connected");
    EXPECT_EQ(loginWithRoom(fx, 256 * MB, "errada").rfind("ORA-01017", 0), 0u);
}

}  // namespace
}  // namespace norva::db::sqlite
