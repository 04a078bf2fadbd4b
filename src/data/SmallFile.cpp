#include "data/SmallFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace norva::data {
namespace {

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

[[noreturn]] void fail(const std::string& what, const std::string& path, const std::string& reason) {
    throw std::runtime_error("Não foi possível ler o " + what + " " + path + ": " + reason + ".");
}

std::string sizeText(size_t bytes) {
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0) return std::to_string(bytes / (1024 * 1024)) + " MB";
    return std::to_string(bytes / 1024) + " KB";
}

}  // namespace

SmallFile readSmallFile(const std::string& path, const std::string& what) {
    return readBoundedFile(path, what, kSmallFileLimit);
}

SmallFile readBoundedFile(const std::string& path, const std::string& what, size_t limit) {
    // O_NONBLOCK: opening a FIFO for reading must not wait for a writer; the
    // type check below refuses it right after.
    Fd file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) fail(what, path, std::strerror(errno));
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) fail(what, path, std::strerror(errno));
    if (!S_ISREG(info.st_mode)) fail(what, path, "não é um arquivo comum");
    if (static_cast<unsigned long long>(info.st_size) > limit) fail(what, path, "maior que " + sizeText(limit));

    SmallFile result;
    result.othersMayRead = (info.st_mode & (S_IRGRP | S_IROTH)) != 0;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) fail(what, path, std::strerror(errno));
        if (n == 0) break;
        result.content.append(buffer, static_cast<size_t>(n));
        // The file may grow between fstat and read.
        if (result.content.size() > limit) fail(what, path, "maior que " + sizeText(limit));
    }
    return result;
}

}  // namespace norva::data
