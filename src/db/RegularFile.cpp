/*
 * Reads a whole regular file, up to a size limit, into a string or a caller's sink. The string
 * overload wraps its text in a sink and shares the same loop. Size and type are checked on the
 * open descriptor before any byte is read, and once reading has begun a failure makes the sink
 * discard what it holds.
 */
#include "db/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "db/Secret.h"

namespace norva::db {
namespace {

struct Descriptor {
    int fd;
    // Runs after a return value is built, so an errno passed to failed() is read before close can
    // change it.
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

RegularFile failed(RegularFile::Outcome outcome, int error = 0) {
    RegularFile file;
    file.outcome = outcome;
    file.error = error;
    return file;
}

struct StringSink : RegularFile::Sink {
    std::string& text;
    explicit StringSink(std::string& into) : text(into) {}
    void reserve(size_t bytes) override { text.reserve(bytes); }
    void append(const char* bytes, size_t count) override { text.append(bytes, count); }
    void discard() override { wipe(text); }
};

}  // namespace

RegularFile RegularFile::read(const std::string& path, size_t limit) {
    std::string content;
    StringSink sink(content);
    RegularFile file = read(path, limit, sink);
    file.content = std::move(content);
    return file;
}

RegularFile RegularFile::read(const std::string& path, size_t limit, Sink& sink) {
    // O_NONBLOCK keeps the open from waiting for a writer when the path is a FIFO, which the type
    // check then rejects.
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (file.fd < 0) return failed(Outcome::CannotOpen, errno);
    struct stat info {};
    if (::fstat(file.fd, &info) != 0) return failed(Outcome::CannotOpen, errno);
    if (!S_ISREG(info.st_mode)) return failed(Outcome::NotARegularFile);
    if (static_cast<unsigned long long>(info.st_size) > limit) return failed(Outcome::TooLarge);
    RegularFile result;
    result.mode = info.st_mode;
    // Reserving up front keeps a string from reallocating as it grows, which would leave old
    // copies of the content in freed memory.
    sink.reserve(static_cast<size_t>(info.st_size));
    // The buffer on the stack is wiped on every way out, like the sink on a
    // failure.
    char buffer[1 << 16];
    struct WipedBuffer {
        char* bytes;
        size_t size;
        ~WipedBuffer() { ::explicit_bzero(bytes, size); }
    } wipedBuffer{buffer, sizeof buffer};
    size_t total = 0;
    for (;;) {
        const ssize_t n = ::read(file.fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, since discarding may change errno.
            const int error = errno;
            sink.discard();
            return failed(Outcome::CannotRead, error);
        }
        if (n == 0) break;
        total += static_cast<size_t>(n);
        // The file can grow after fstat: with a limit of 100, a size of 100 passes, but a 101st
        // byte ends here.
        if (total > limit) {
            sink.discard();
            return failed(Outcome::TooLarge);
        }
        sink.append(buffer, static_cast<size_t>(n));
    }
    return result;
}

}  // namespace norva::db
