// Report design files: any text gives a design or a ReportError.
#include <cstdint>

#include <QByteArray>
#include <QCoreApplication>

#include "report/DesignJson.h"
#include "report/ReportError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_design_json";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    try {
        const auto design =
            norva::report::parseDesign(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
        (void)design;
    } catch (const norva::report::ReportError&) {}
    return 0;
}
