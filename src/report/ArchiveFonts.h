#pragma once

#include <QString>
#include <QStringList>

#include "report/PageModel.h"

namespace norva::report {

// An archive opened to be drawn: its pages, with their texts set in the
// font files the archive carries, and what the reader should be told about
// where the pages came from (Portuguese, one remark an item).
struct OpenedArchive {
    Document document;
    int version = 0;
    QStringList notes;
};

// Reads the archive at `path` and installs its fonts for the document's
// life. A face the archive does not carry (versions 1 and 2 carry none) is
// looked up on this machine, and a note says so when it is not the one the
// archive records. Throws ArchiveError; needs a QGuiApplication.
OpenedArchive openArchive(const QString& path);

// The note for pages read from a version-1 archive.
QString archiveVersion1Note();

}  // namespace norva::report
