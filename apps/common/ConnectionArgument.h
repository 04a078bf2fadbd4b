#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace norva::apps {

// Connection files are a few lines; anything much larger is not one.
constexpr std::size_t kMaxConnectionFileBytes = 64 * 1024;

// A --connect argument that names a file the program will not read. It
// carries the path and the reason; each program words the message.
class ConnectionFileError : public std::runtime_error {
public:
    enum class Kind { Missing, NotARegularFile, TooLarge, Unreadable };

    ConnectionFileError(Kind kind, std::string path, std::string reason);

    Kind kind() const { return kind_; }
    const std::string& path() const { return path_; }
    const std::string& reason() const { return reason_; }

private:
    Kind kind_;
    std::string path_;
    std::string reason_;
};

struct ConnectionArgument {
    std::string text;               // the file's contents, or the argument itself
    bool fromFile = false;
    bool readableByOthers = false;  // a file holding a password that others may read
};

// The argument of --connect: the name of a file holding the connection text,
// or the text itself (which always holds a NAME=VALUE pair). A file is read
// only when it is a regular file of at most kMaxConnectionFileBytes, so a
// device, a pipe or a folder fails at once instead of blocking or filling
// memory; a name that looks like a file but is not there is an error too.
ConnectionArgument readConnectionArgument(const std::string& argument);

}  // namespace norva::apps
