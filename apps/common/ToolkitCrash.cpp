#include "ToolkitCrash.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>

#include <QString>
#include <QtGlobal>

namespace norva::apps {

namespace {

std::atomic<bool> compressorOutOfMemory{false};
QtMessageHandler previousHandler = nullptr;
char message[512];
size_t messageLength = 0;

void noteToolkitWarning(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (text.contains(QLatin1String("Error in deflateInit"))) compressorOutOfMemory = true;
    if (previousHandler) previousHandler(type, context, text);
}

// Whether the address space is within a few MB of its limit: the state in
// which Qt's own allocations fail, sometimes before it could even warn.
// Only calls a signal handler may make (open, read, close, getrlimit).
bool nearAddressSpaceLimit() {
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return false;
    unsigned long long pages = 0;
    for (ssize_t i = 0; i < n && text[i] >= '0' && text[i] <= '9'; ++i) pages = pages * 10 + (text[i] - '0');
    const unsigned long long used = pages * static_cast<unsigned long long>(::sysconf(_SC_PAGESIZE));
    return used + (16ull << 20) >= limit.rlim_cur;
}

// Only what may be called from a signal handler: write and _exit, or the
// fault goes on as it was.
void onFault(int signal) {
    if (compressorOutOfMemory || nearAddressSpaceLimit()) {
        (void)!::write(STDERR_FILENO, message, messageLength);
        ::_exit(1);
    }
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void reportToolkitOutOfMemoryCrash(const char* program) {
    const std::string text = std::string(program) +
                             ": memória insuficiente: o Qt falhou (falha de segmentação) quando a memória "
                             "do processo se esgotou; o arquivo de destino não foi alterado\n";
    messageLength = std::min(text.size(), sizeof message);
    std::memcpy(message, text.data(), messageLength);
    previousHandler = qInstallMessageHandler(noteToolkitWarning);
    struct sigaction action {};
    action.sa_handler = onFault;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGSEGV, &action, nullptr);
    ::sigaction(SIGBUS, &action, nullptr);
}

}  // namespace norva::apps
