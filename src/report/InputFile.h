#pragma once

#include <QByteArray>
#include <QString>

#include "report/ReportError.h"

namespace norva::report {

// Limits for what the engine reads whole, each far above any real file of
// its kind: a file beyond its limit is refused before it is read.
constexpr qint64 kDesignFileLimit = qint64(4) << 20;   // a design is some KB
constexpr qint64 kTableFileLimit = qint64(256) << 20;  // CSV or JSON rows
constexpr qint64 kArchiveFileLimit = qint64(1) << 30;  // a year of pages

// A file given to be read that is not one that can be read whole: a FIFO
// (which would wait for a writer), a device (/dev/zero never ends), a
// folder, or a file past the limit for its kind.
class InputError : public FileError {
public:
    enum class Problem { NotARegularFile, TooLarge };

    InputError(Problem problem, const QString& path, qint64 limit)
        : FileError(Action::Read, path, englishReason(problem, limit)), problem_(problem), limit_(limit) {}

    Problem problem() const { return problem_; }
    qint64 limit() const { return limit_; }

private:
    static QString englishReason(Problem problem, qint64 limit) {
        return problem == Problem::NotARegularFile ? QStringLiteral("not a regular file")
                                                   : QStringLiteral("larger than %1 MB").arg(limit >> 20);
    }

    Problem problem_;
    qint64 limit_;
};

// The whole file, when it is a regular file of at most `limit` bytes. It is
// opened without waiting (a FIFO is refused, not waited on) and its type and
// size are those of the opened file, not of the name looked at before.
// Throws InputError, or FileError with the system's reason.
QByteArray readInputFile(const QString& path, qint64 limit);

}  // namespace norva::report
