#include "ConnectionArgument.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace norva::apps {

namespace {

std::string englishText(ConnectionFileError::Kind kind, const std::string& path, const std::string& reason)
{
    switch (kind) {
    case ConnectionFileError::Kind::Missing: return "connection file '" + path + "' not found";
    case ConnectionFileError::Kind::NotARegularFile: return "'" + path + "' is not a connection file: " + reason;
    case ConnectionFileError::Kind::TooLarge: return "connection file '" + path + "' is too large: " + reason;
    default: return "cannot read the connection file '" + path + "': " + reason;
    }
}

// Closes the descriptor however the reading ends.
struct Descriptor {
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

ConnectionArgument readFile(const std::string& path)
{
    // O_NONBLOCK: a FIFO put in the file's place after the check below
    // must not hold the program at open().
    Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0)
        throw ConnectionFileError(ConnectionFileError::Kind::Unreadable, path, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0)
        throw ConnectionFileError(ConnectionFileError::Kind::Unreadable, path, std::strerror(errno));
    if (!S_ISREG(info.st_mode))
        throw ConnectionFileError(ConnectionFileError::Kind::NotARegularFile, path,
                                  S_ISDIR(info.st_mode) ? "it is a folder" : "it is a device, pipe or socket");
    ConnectionArgument result;
    result.fromFile = true;
    result.readableByOthers = (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ConnectionFileError(ConnectionFileError::Kind::Unreadable, path, std::strerror(errno));
        if (n == 0)
            break;
        result.text.append(buffer, size_t(n));
        if (result.text.size() > kMaxConnectionFileBytes)
            throw ConnectionFileError(ConnectionFileError::Kind::TooLarge, path,
                                      "more than " + std::to_string(kMaxConnectionFileBytes) + " bytes");
    }
    return result;
}

}  // namespace

ConnectionFileError::ConnectionFileError(Kind kind, std::string path, std::string reason)
    : std::runtime_error(englishText(kind, path, reason)), kind_(kind), path_(std::move(path)),
      reason_(std::move(reason))
{
}

ConnectionArgument readConnectionArgument(const std::string& argument)
{
    struct stat info {};
    if (::stat(argument.c_str(), &info) == 0)
        return readFile(argument);
    if (argument.find('=') == std::string::npos)
        throw ConnectionFileError(ConnectionFileError::Kind::Missing, argument, std::strerror(ENOENT));
    return ConnectionArgument{argument, false, false};
}

}  // namespace norva::apps
