#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace norva::data {

// The text a host hands over to connect: lines NAME=VALUE ended by CR, LF or
// CR LF. A name is everything before the first "=" and matches a key without
// regard to letter case but otherwise exactly (blanks count); the value is
// everything after it, untrimmed; the first line with a name wins; a key that
// no line carries reads as "".
class ConnectionText {
public:
    static ConnectionText parse(const std::string& text);

    // The text holds a password: its copy here is wiped when it goes.
    ConnectionText() = default;
    ConnectionText(const ConnectionText&) = delete;
    ConnectionText& operator=(const ConnectionText&) = delete;
    ConnectionText(ConnectionText&&) = default;
    ConnectionText& operator=(ConnectionText&&) = default;
    ~ConnectionText();

    std::string value(const std::string& key) const;
    // The same without a copy, valid while this object lives.
    std::string_view view(const std::string& key) const;
    bool has(const std::string& key) const;
    // How many lines carry the key (only the first counts).
    size_t count(const std::string& key) const;

private:
    std::vector<std::pair<std::string, std::string>> lines_;
};

}  // namespace norva::data
