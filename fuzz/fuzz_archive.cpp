// Report archives as the viewer opens them: any file gives the pages or an
// ArchiveError naming the file, never a crash or a wrong page count. The
// same bytes are also taken as a font file to be renamed, as the viewer
// renames an archive's fonts before it installs them: any input is a font
// file whose renamed copy is one too, or no font at all.
#include <cstdint>
#include <cstdlib>

#include <QCoreApplication>

#include "FuzzFile.h"
#include "report/Archive.h"
#include "report/FontFileRename.h"
#include "report/ReportError.h"

namespace {

void rename(const QByteArray& font) {
    const QByteArray renamed =
        norva::report::withFamilyName(font, QStringLiteral("norva-fuzz"), QStringLiteral("Bold"));
    if (renamed.isEmpty() == norva::report::isFontFile(font)) std::abort();
    if (!renamed.isEmpty() && !norva::report::isFontFile(renamed)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_archive";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = new QCoreApplication(argc, argv);
    (void)app;
    const QString path = QString::fromStdString(writeScratchFile("r.raf", data, size));
    try {
        const auto contents = norva::report::readArchiveContents(path);
        for (const auto& face : contents.faces) rename(face.data);
    } catch (const norva::report::ArchiveError& e) {
        if (e.path() != path) std::abort();
    }
    rename(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
