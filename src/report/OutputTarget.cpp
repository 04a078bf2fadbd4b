#include "report/OutputTarget.h"

#include <sys/stat.h>

#include <cerrno>

#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace norva::report {

namespace {

TargetError::Problem problemOf(mode_t mode) {
    if (S_ISLNK(mode)) return TargetError::Problem::SymbolicLink;
    if (S_ISDIR(mode)) return TargetError::Problem::Folder;
    if (S_ISFIFO(mode)) return TargetError::Problem::Fifo;
    if (S_ISCHR(mode) || S_ISBLK(mode)) return TargetError::Problem::Device;
    if (S_ISSOCK(mode)) return TargetError::Problem::Socket;
    return TargetError::Problem::Other;
}

}  // namespace

QString TargetError::englishReason(Problem problem) {
    switch (problem) {
        case Problem::SymbolicLink: return QStringLiteral("it is a symbolic link, which is not followed");
        case Problem::Folder: return QStringLiteral("it is a folder");
        case Problem::Fifo: return QStringLiteral("it is a FIFO (named pipe)");
        case Problem::Device: return QStringLiteral("it is a device");
        case Problem::Socket: return QStringLiteral("it is a socket");
        default: return QStringLiteral("it is not a regular file");
    }
}

void checkOutputTarget(const QString& path) {
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
        if (errno == ENOENT) return;
        throw FileError(FileError::Action::Write, path, systemReason(errno));
    }
    if (!S_ISREG(info.st_mode)) throw TargetError(problemOf(info.st_mode), path);
}

void checkPageSetTarget(const QString& folder, const QString& stem) {
    struct stat info {};
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0) {
        if (errno == ENOENT) return;
        throw FileError(FileError::Action::Write, folder, systemReason(errno));
    }
    if (!S_ISDIR(info.st_mode)) throw TargetError(problemOf(info.st_mode), folder);
    const QRegularExpression page(QStringLiteral("^%1-[0-9]+\\.png$").arg(QRegularExpression::escape(stem)));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({stem + QStringLiteral("-*.png")}, QDir::AllEntries | QDir::System))
        if (page.match(name).hasMatch()) checkOutputTarget(dir.filePath(name));
}

}  // namespace norva::report
