#include "report/InputFile.h"
#include "report/ReportError.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <QFile>

namespace norva::report {

namespace {

struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

QByteArray readInputFile(const QString& path, qint64 limit) {
    // A file compiled into the program (":/...") is ours and in memory.
    if (path.startsWith(QLatin1Char(':'))) {
        QFile resource(path);
        if (!resource.open(QIODevice::ReadOnly)) throw FileError(FileError::Action::Read, path, resource.errorString());
        return resource.readAll();
    }
    const Descriptor file{::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) throw FileError(FileError::Action::Read, path, systemReason(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) throw FileError(FileError::Action::Read, path, systemReason(errno));
    if (!S_ISREG(info.st_mode)) throw InputError(InputError::Problem::NotARegularFile, path, limit);
    if (info.st_size > limit) throw InputError(InputError::Problem::TooLarge, path, limit);
    QByteArray bytes;
    bytes.reserve(qsizetype(info.st_size));
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) throw FileError(FileError::Action::Read, path, systemReason(errno));
        if (n == 0) break;
        // The file may grow while it is read.
        if (bytes.size() + n > limit) throw InputError(InputError::Problem::TooLarge, path, limit);
        bytes.append(buffer, qsizetype(n));
    }
    return bytes;
}

}  // namespace norva::report
