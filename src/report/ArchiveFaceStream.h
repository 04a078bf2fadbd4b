#pragma once

#include <vector>

#include <QDataStream>

#include "report/Archive.h"

namespace norva::report {

// The faces' part of an archive's body, after the pages (version 3 on).
void writeFaces(QDataStream& s, const std::vector<ArchivedFace>& faces);

// Reads what writeFaces wrote. Throws ArchiveError for `path`: Damaged when
// the table is malformed, DamagedFont when a font file is not the one its
// hash names or not a font file at all, OversizedFont past the size limits
// (of one file, of all together);
// no font is read into memory before its size is known to be allowed.
std::vector<ArchivedFace> readFaces(QDataStream& s, const QString& path);

}  // namespace norva::report
