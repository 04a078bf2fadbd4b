// The render tool's CSV and JSON data files: rows or a ReportError naming
// the file. The first byte chooses the reader.
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>

#include "FuzzFile.h"
#include "report/ReportError.h"
#include "report/TableFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_table_files";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    if (size == 0) return 0;
    const bool json = data[0] & 1;
    const std::string path = writeScratchFile(json ? "rows.json" : "rows.csv", data + 1, size - 1);
    const QString file = QString::fromStdString(path);
    try {
        const auto rows = json ? norva::report::readJsonRows(file) : norva::report::readCsvRows(file);
        (void)rows;
    } catch (const norva::report::ReportError& e) {
        if (!e.message().contains(file)) std::abort();
    }
    return 0;
}
