#pragma once

#include <QString>

#include "report/ReportError.h"

namespace norva::report {

// An output name that is already taken by something a program must not
// replace: a link (which would be followed to a file elsewhere) or anything
// that is not a plain file (a FIFO's reader, a device every user shares, a
// folder). Raised before any work is done.
class TargetError : public FileError {
public:
    enum class Problem { SymbolicLink, Folder, Fifo, Device, Socket, Other };

    TargetError(Problem problem, const QString& path)
        : FileError(Action::Write, path, englishReason(problem)), problem_(problem) {}

    Problem problem() const { return problem_; }

private:
    static QString englishReason(Problem problem);

    Problem problem_;
};

// Accepts a name that is free or holds a regular file that is not a link;
// throws TargetError otherwise, or FileError when the name cannot be looked
// at (a folder on the way that cannot be searched).
void checkOutputTarget(const QString& path);

// The same for a set of pages `folder/stem-N.png`: the folder, when it is
// there, must be a folder (a link to one is accepted: it is where the user
// keeps them), and every page already in it a regular file.
void checkPageSetTarget(const QString& folder, const QString& stem);

}  // namespace norva::report
