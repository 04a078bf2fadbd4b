#include "ProgramStart.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <xcb/xcb.h>

namespace norva::apps {

void hardenProcess() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(SIGXFSZ, SIG_IGN);
}

void useNoDisplay() { ::setenv("QT_QPA_PLATFORM", "offscreen", 1); }

namespace {

bool set(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// Qt aborts when the X display it is given does not answer; asked first,
// the program can say so and leave.
bool xDisplayAnswers() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool answers = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answers;
}

}  // namespace

bool displayNamed(const char* program) {
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const bool xcb = !set("WAYLAND_DISPLAY") && (!platform || !*platform || std::strcmp(platform, "xcb") == 0);
    if (set("DISPLAY") && xcb && !xDisplayAnswers()) {
        std::fprintf(stderr, "%s: a tela DISPLAY=%s não responde: esta janela precisa de uma sessão gráfica\n", program,
                     std::getenv("DISPLAY"));
        return false;
    }
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM")) return true;
    std::fprintf(stderr,
                 "%s: nenhuma tela disponível (DISPLAY não definido): esta janela precisa de uma sessão "
                 "gráfica\n",
                 program);
    return false;
}

}  // namespace norva::apps
