/*
 * Prepares the process and its environment before Qt or any secret is involved. hardenProcess sets
 * limits and signals; useNoDisplay and displayNamed are the alternatives for programs without and
 * with windows, and both end in privateRuntimeFolder. They work through environment variables, so
 * they must run before the Qt application object is created.
 */
#include "ProgramStart.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace norva::apps {

void hardenProcess() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    // Sets the hard limit as well as the soft one, so an unprivileged process cannot raise it
    // again.
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(SIGXFSZ, SIG_IGN);
}

void privateRuntimeFolder() {
    const char* given = std::getenv("XDG_RUNTIME_DIR");
    if (given && *given) return;
    const char* tmp = std::getenv("TMPDIR");
    const std::string folder = std::string(tmp && *tmp ? tmp : "/tmp") + "/norva-runtime-" + std::to_string(::getuid());
    // An existing name is not a failure yet: it goes on to the checks below, which lets later runs
    // reuse the folder.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return;
    // An existing name counts only as a real folder of ours that nobody
    // else may enter: not a link, not someone else's.
    struct stat found {};
    if (::lstat(folder.c_str(), &found) != 0 || !S_ISDIR(found.st_mode) || found.st_uid != ::getuid() ||
        (found.st_mode & 0777) != 0700)
        return;
    ::setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
}

bool talksOnSuccess(bool verbose) { return verbose || ::isatty(STDOUT_FILENO) == 1; }

void useNoDisplay() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    privateRuntimeFolder();
}

namespace {

// A variable set to an empty text counts as not set.
bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt aborts when the X display it is given does not answer; asked first,
// the program can say so and leave.
bool xDisplayAnswers() {
    // xcb_connect returns an object even when it fails, so the error is asked of it and it is
    // released either way.
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

bool displayNamed(const char* program) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // X is tried only when no Wayland display is named and the platform is unset, empty or exactly
    // "xcb"; with "offscreen", a dead DISPLAY does not matter.
    const bool xcb = !set("WAYLAND_DISPLAY") && (!platform || !*platform || std::strcmp(platform, "xcb") == 0);
    if (set("DISPLAY") && xcb && !xDisplayAnswers()) {
        std::fprintf(stderr, "%s: a tela DISPLAY=%s não responde: esta janela precisa de uma sessão gráfica\n", program,
                     std::getenv("DISPLAY"));
        return false;
    }
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM")) {
        privateRuntimeFolder();
        return true;
    }
    std::fprintf(stderr,
                 "%s: nenhuma tela disponível (DISPLAY não definido): esta janela precisa de uma sessão "
                 "gráfica\n",
                 program);
    return false;
}

}  // namespace norva::apps
