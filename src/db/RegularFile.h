#pragma once

#include <cstddef>
#include <string>

namespace norva::db {

// Reading a file whole that a user named: it must be a regular file no
// larger than a limit for its kind. A FIFO is refused, not waited on (it is
// opened without blocking), /dev/zero is never read, and the type and size
// are those of the opened file, not of a name looked at before.
struct RegularFile {
    enum class Outcome { Read, CannotOpen, NotARegularFile, TooLarge, CannotRead };

    // Where the bytes go, so a caller keeps one copy in its own kind of
    // buffer. On a failure after reading began, discard() is called.
    struct Sink {
        virtual ~Sink() = default;
        virtual void reserve(size_t bytes) = 0;
        virtual void append(const char* bytes, size_t count) = 0;
        virtual void discard() = 0;
    };

    Outcome outcome = Outcome::Read;
    int error = 0;        // errno for CannotOpen and CannotRead
    std::string content;  // the whole file when Read (read() only)
    unsigned mode = 0;    // st_mode of the opened file

    // The file may also grow past `limit` while it is read: TooLarge then.
    // What was read is wiped on a failure, since it may hold a password.
    static RegularFile read(const std::string& path, size_t limit);
    // The same into `sink`; `content` stays empty.
    static RegularFile read(const std::string& path, size_t limit, Sink& sink);
};

}  // namespace norva::db
