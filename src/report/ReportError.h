#pragma once

#include <cstring>
#include <stdexcept>

#include <QString>

namespace norva::report {

// Raised by the engine: a broken design file, a missing pipeline or field, an
// unbound handler. The message names the place (element, band, file path).
class ReportError : public std::runtime_error {
public:
    explicit ReportError(const QString& message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};

// The system's reason for an error number, in the process's language.
inline QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// A file or folder the engine could not write or read. It carries the facts
// (which path, what was being done, the system's reason) so that each program
// can word the message in its own language; what() is a plain English form.
class FileError : public ReportError {
public:
    enum class Action { Write, Read, CreateFolder };

    FileError(Action action, const QString& path, const QString& reason)
        : ReportError(englishText(action, path, reason)), action_(action), path_(path), reason_(reason) {}

    Action action() const { return action_; }
    const QString& path() const { return path_; }
    const QString& reason() const { return reason_; }

private:
    static QString englishText(Action action, const QString& path, const QString& reason) {
        const char* verb = action == Action::Write  ? "cannot write"
                           : action == Action::Read ? "cannot read"
                                                    : "cannot create the folder";
        return QStringLiteral("%1 \"%2\": %3").arg(QLatin1String(verb), path, reason);
    }

    Action action_;
    QString path_;
    QString reason_;
};

// A file given as a report archive that cannot be shown as one.
class ArchiveError : public FileError {
public:
    enum class Problem {
        NotAnArchive,   // another kind of file, or empty
        Damaged,        // cut short, altered or malformed
        NewerVersion,   // written by a later version of the engine
        DamagedFont,    // an embedded font file that is not the one recorded
        OversizedFont,  // an embedded font file larger than any font we keep
    };

    // `font` names the embedded font file for the font problems.
    ArchiveError(Problem problem, const QString& path, const QString& font = {})
        : FileError(Action::Read, path, englishReason(problem, font)), problem_(problem), font_(font) {}

    Problem problem() const { return problem_; }
    const QString& font() const { return font_; }

private:
    static QString englishReason(Problem problem, const QString& font) {
        switch (problem) {
            case Problem::NotAnArchive: return QStringLiteral("not a report archive");
            case Problem::Damaged: return QStringLiteral("the archive is damaged or incomplete");
            case Problem::DamagedFont: return QStringLiteral("its embedded font \"%1\" is damaged").arg(font);
            case Problem::OversizedFont: return QStringLiteral("its embedded font \"%1\" is too large").arg(font);
            default: return QStringLiteral("the archive was written by a newer version of the program");
        }
    }

    Problem problem_;
    QString font_;
};

}  // namespace norva::report
