// bench_r10: the R10 report at plant scale. Builds (once, then from a cache)
// stand-in days of three sizes, runs the report to PDF in a fresh process
// per scenario through the same form and run as r10ph, and prints where the
// time goes, the floors the run is measured against and the targets.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <QApplication>

#include "ScenarioRun.h"
#include "Scenarios.h"
#include "Targets.h"
#include "forms/MessageBox.h"

namespace {

using namespace norva::bench;

const char* const kUsage =
    "usage: bench_r10 [--cache DIR] [--rebuild]\n"
    "  Builds the stand-in days S1 (3,000 head, 20 chambers), S2 (6,000 head, 20 chambers),\n"
    "  S3 (3,000 head, 40 chambers), S4 (12,000 head, 20 chambers) and S5 (3,000 head,\n"
    "  100 chambers) in DIR (kept for later runs), runs the R10 report\n"
    "  to PDF for each in its own process, then S1 again with 0.5 ms per statement.\n";

constexpr int kServerDelayMicros = 500;

std::string quoted(const std::string& text) {
    std::string q = "'";
    for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Runs one scenario in a child process of this program, so that its peak
// memory is its own.
RunFigures runInChild(const RunRequest& r) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string command = quoted(self) + " --child --connection " + quoted(r.connectionFile) + " --line " +
                          std::to_string(static_cast<long long>(r.line)) + " --date " + quoted(r.date) + " --pdf " +
                          quoted(r.pdfPath) + " --delay-us " + std::to_string(r.delayMicros) +
                          (r.floors ? " --floors" : "") + (r.preview ? " --preview" : "");
    FILE* child = popen(command.c_str(), "r");
    if (!child) throw std::runtime_error("cannot start " + self);
    std::string result;
    char buffer[4096];
    while (std::fgets(buffer, sizeof buffer, child)) {
        const std::string line = buffer;
        if (line.rfind("RESULT ", 0) == 0) result = line.substr(7);
    }
    const int status = pclose(child);
    if (status != 0 || result.empty())
        throw std::runtime_error("the run of " + r.pdfPath + " failed (status " + std::to_string(status) + ")");
    return RunFigures::fromLine(result);
}

int child(int argc, char** argv) {
    RunRequest r;
    for (int i = 2; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--floors" || option == "--list-statements") {
            r.floors = true;
            r.listStatements = r.listStatements || option == "--list-statements";
            continue;
        }
        if (option == "--preview") {
            r.preview = true;
            continue;
        }
        if (i + 1 >= argc) break;
        const std::string value = argv[++i];
        if (option == "--connection")
            r.connectionFile = value;
        else if (option == "--line")
            r.line = std::stod(value);
        else if (option == "--date")
            r.date = value;
        else if (option == "--pdf")
            r.pdfPath = value;
        else if (option == "--delay-us")
            r.delayMicros = std::stoi(value);
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    norva::forms::setMessageHook(
        [](const QString& text, norva::forms::MessageIcon) { std::cerr << text.toStdString() << '\n'; });
    try {
        const RunFigures f = runScenario(r);
        std::cout << "RESULT " << f.toLine() << std::endl;
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "bench_r10: " << e.what() << '\n';
        return 1;
    }
}

int parent(int argc, char** argv) {
    std::string cache = NORVA_R10_CACHE_DIR;
    bool rebuild = false;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--cache" && i + 1 < argc) {
            cache = argv[++i];
        } else if (option == "--rebuild") {
            rebuild = true;
        } else {
            std::cerr << kUsage;
            return option == "--help" ? 0 : 1;
        }
    }
    Results results;
    for (const Scenario& s : scenarios()) {
        std::cerr << "bench_r10: " << s.name << ": preparing the day...\n";
        const BuiltDay day = ensureDay(s, cache, rebuild);
        const std::string pdf = (std::filesystem::path(cache) / (s.name + ".pdf")).string();
        std::cerr << "bench_r10: " << s.name << ": running the report...\n";
        results.runs.push_back(
            {s.name, runInChild({day.connectionFile, day.line, kDate, pdf, 0, s.name == "S1", false, s.name == "S1"})});
        if (s.name == "S1") {
            std::cerr << "bench_r10: S1 with " << kServerDelayMicros << " us per statement...\n";
            results.delayed = {"S1+0.5ms", runInChild({day.connectionFile, day.line, kDate, pdf + ".delayed.pdf",
                                                       kServerDelayMicros, false, false, true})};
        }
    }
    printResults(std::cout, results);
    return allTargetsMet(results) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        if (argc > 1 && std::string(argv[1]) == "--child") return child(argc, argv);
        return parent(argc, argv);
    } catch (const std::exception& e) {
        std::cerr << "bench_r10: " << e.what() << '\n';
        return 1;
    }
}
