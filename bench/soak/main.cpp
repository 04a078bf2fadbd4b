// bench_soak: the plant's business system stays open all day and its users
// open the report many times. This host loads the module, connects, and
// repeats: open the report without a modal session, click "Visualiza", close
// the preview, click "Sair". It reports resident memory per cycle and
// compares the median of cycles 5-25 with that of the last 20.
//   bench_soak [--cycles N] [--heads-per-day N]
// NORVA_SOAK_TRACE=1 prints every cycle; NORVA_SOAK_STOP=1 ends the process
// right after the cycles, so a heap profiler sees what they left allocated.
#include <dlfcn.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "hostdb/DemoFiles.h"

namespace {

constexpr double kAllowedGrowthKbPerCycle = 50;

double residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / 1024.0;
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QWidget* reportWindow() {
    const QString title = QString::fromUtf8("R10 - Registro de pH em Meias Carcaças");
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->windowTitle() == title) return w;
    return nullptr;
}

void settle() {
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int cycles = 200, heads = 300;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--cycles") == 0)
            cycles = std::max(30, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--heads-per-day") == 0)
            heads = std::max(4, std::atoi(argv[i + 1]));
    }
    QApplication app(argc, argv);

    char tmpl[] = "/tmp/norva-soak-XXXXXX";
    const std::filesystem::path folder = mkdtemp(tmpl);
    norva::hostdb::DemoRequest request;
    request.databasePath = (folder / "plant.db").string();
    request.options.headsPerDay = heads;
    request.options.days = 1;  // today, the day the form opens on
    const auto files = norva::hostdb::createDemoDatabase(request);
    std::stringstream text;
    text << std::ifstream(files.connectionPath).rdbuf();

    void* module = dlopen(NORVA_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        std::cerr << "bench_soak: " << dlerror() << "\n";
        return 1;
    }
    auto sync = reinterpret_cast<void (*)(int32_t, int32_t, const char*)>(dlsym(module, "DBSyncXE"));
    auto open = reinterpret_cast<void (*)(int32_t, uint8_t)>(dlsym(module, "Ex_F_RMapaRegistroPHV6"));
    auto libExit = reinterpret_cast<void (*)()>(dlsym(module, "LibExit"));
    sync(0, 0, text.str().c_str());

    // Whatever modal window comes up (the preview, or a message) is closed
    // on the next turn of its loop, as a user clicking Sair would.
    QTimer closer;
    closer.setInterval(5);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    closer.start();

    std::vector<double> rss;
    for (int cycle = 0; cycle < cycles; ++cycle) {
        open(0, 0);
        QWidget* form = reportWindow();
        if (!form) {
            std::cerr << "bench_soak: no report window in cycle " << cycle << "\n";
            return 1;
        }
        form->findChild<QAbstractButton*>("B_Visualiza")->click();
        form->findChild<QAbstractButton*>("B_Sair")->click();
        settle();
        rss.push_back(residentKb());
        if (std::getenv("NORVA_SOAK_TRACE"))
            std::fprintf(stderr, "cycle %d: %.0f KB, %lld widgets\n", cycle, rss.back(),
                         static_cast<long long>(QApplication::allWidgets().size()));
    }
    // For a heap profiler: stop here, so that what the cycles accumulated is
    // still allocated at exit.
    if (std::getenv("NORVA_SOAK_STOP")) _exit(0);
    libExit();
    dlclose(module);
    std::filesystem::remove_all(folder);

    const double early = median(std::vector<double>(rss.begin() + 5, rss.begin() + 26));
    const double late = median(std::vector<double>(rss.end() - 20, rss.end()));
    // From the middle of cycles 5-25 (cycle 15) to the middle of the last 20.
    const double cyclesBetween = (double(cycles) - 10.5) - 15.0;
    const double perCycle = (late - early) / cyclesBetween;
    std::printf("cycles %d, heads per day %d\n", cycles, heads);
    std::printf("resident KB: after cycle 1 %.0f, median of cycles 5-25 %.0f, median of the last 20 %.0f\n", rss[0],
                early, late);
    std::printf("growth per cycle after warm-up: %.1f KB (allowed %.0f KB)\n", perCycle, kAllowedGrowthKbPerCycle);
    const bool ok = perCycle <= kAllowedGrowthKbPerCycle;
    std::printf("%s\n", ok ? "PASS" : "FAIL");
    return ok ? 0 : 2;
}
