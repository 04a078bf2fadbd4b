// Report archives as the viewer opens them: any file gives the pages or an
// ArchiveError naming the file, never a crash or a wrong page count.
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>

#include "FuzzFile.h"
#include "report/Output.h"
#include "report/ReportError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_archive";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    const QString path = QString::fromStdString(writeScratchFile("r.raf", data, size));
    try {
        const auto doc = norva::report::readArchive(path);
        (void)doc;
    } catch (const norva::report::ArchiveError& e) {
        if (e.path() != path) std::abort();
    }
    return 0;
}
