#pragma once

#include <cstddef>
#include <string>

namespace norva::data {

// Connection and settings files are a few lines long. They are read only when
// they are regular files no larger than this: a device such as /dev/zero or a
// FIFO named by mistake must give an error, not hang or fill memory.
constexpr size_t kSmallFileLimit = 64 * 1024;

struct SmallFile {
    std::string content;
    bool othersMayRead = false;  // group or world read permission
};

// Reads the whole file. Throws std::runtime_error naming the file and the
// reason when it cannot be opened, is not a regular file, or is too large.
// `what` names the file's role in the message ("arquivo de conexão", ...).
SmallFile readSmallFile(const std::string& path, const std::string& what);

// The same with a limit of the caller's, for files that are small but not
// a few lines long (a manifest, an SQL script).
SmallFile readBoundedFile(const std::string& path, const std::string& what, size_t limit);

}  // namespace norva::data
