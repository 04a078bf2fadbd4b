#pragma once

#include <string>

namespace norva::data {

// What a program's --connect option gives: the name of a connection file, or
// the connection text itself. One rule for every program:
// - a path that exists is read as a file (a regular file of at most 64 KB);
//   a file that other users may read is used, with a warning, since it holds
//   a password and hosts hand texts over in their own ways;
// - otherwise a text with at least one "=" is the text itself, where ';' and
//   the two characters "\n" both end a line (a value holding ';' must come
//   from a file);
// - anything else is a connection file that does not exist: an error naming
//   it, rather than a text without keys that fails later with no file named.
struct ConnectionArgument {
    std::string text;
    std::string warning;  // empty, or a line for the user

    static ConnectionArgument read(const std::string& argument);
};

}  // namespace norva::data
