// A host that ends in one of the ways real hosts end, after one use of the
// report window. Exits 0 when everything went as a host expects; a crash or
// a hang is the fault under test.
//   shutdown_host ORDER WINDOW CONNECTION_FILE
//   ORDER:  libexit-dlclose | libexit-exit | exit | app-destroyed-dlclose | own-app
//   WINDOW: none | modal | nonmodal-open | nonmodal-closed
#include <dlfcn.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace {

const QString kTitle = QString::fromUtf8("R10 - Registro de pH em Meias Carcaças");

QWidget* reportWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == kTitle) return w;
    return nullptr;
}

int fail(const std::string& why) {
    std::cerr << "shutdown_host: " << why << std::endl;
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) return fail("usage: ORDER WINDOW CONNECTION_FILE");
    const std::string order = argv[1], window = argv[2];
    std::stringstream text;
    text << std::ifstream(argv[3]).rdbuf();

    std::unique_ptr<QApplication> app;
    int qtArgc = 1;
    if (order != "own-app") app = std::make_unique<QApplication>(qtArgc, argv);

    void* module = dlopen(NORVA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!module) return fail(dlerror());
    auto sync = reinterpret_cast<void (*)(int32_t, int32_t, const char*)>(dlsym(module, "DBSyncXE"));
    auto open = reinterpret_cast<void (*)(int32_t, uint8_t)>(dlsym(module, "Ex_F_RMapaRegistroPHV6"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(module, "LibExit"));
    if (!sync || !open || !libExit) return fail("missing entry point");

    try {
        sync(0, 0, text.str().c_str());
        if (window == "modal") {
            // Sair as soon as the modal window is up.
            QTimer::singleShot(0, [] {
                if (QWidget* w = QApplication::activeModalWidget()) w->close();
            });
            open(0, 1);
        } else if (window == "nonmodal-open" || window == "nonmodal-closed") {
            open(0, 0);
            if (window == "nonmodal-closed") {
                QWidget* w = reportWindow();
                if (!w) return fail("no report window");
                w->close();
                QCoreApplication::processEvents();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                if (reportWindow()) return fail("the closed window is still there");
            }
        }
    } catch (const std::exception& e) {
        return fail(e.what());
    }

    if (order == "libexit-dlclose" || order == "own-app") {
        libExit();
        libExit();  // twice: nothing happens
        dlclose(module);
        app.reset();
    } else if (order == "libexit-exit") {
        libExit();
        app.reset();  // the runtime unloads the module after main returns
    } else if (order == "exit") {
        app.reset();
    } else if (order == "app-destroyed-dlclose") {
        app.reset();
        dlclose(module);
    } else {
        return fail("unknown order " + order);
    }
    return 0;
}
