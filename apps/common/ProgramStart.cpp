#include "ProgramStart.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>

namespace norva::apps {

void hardenProcess() {
    ::prctl(PR_SET_DUMPABLE, 0, 0, 0, 0);
    const rlimit noCore{0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    ::signal(SIGXFSZ, SIG_IGN);
}

void useNoDisplay() { ::setenv("QT_QPA_PLATFORM", "offscreen", 1); }

bool displayNamed(const char* program) {
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    if (set("DISPLAY") || set("WAYLAND_DISPLAY") || set("QT_QPA_PLATFORM")) return true;
    std::fprintf(stderr,
                 "%s: nenhuma tela disponível (DISPLAY não definido): esta janela precisa de uma sessão "
                 "gráfica\n",
                 program);
    return false;
}

}  // namespace norva::apps
