#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

namespace norva::apps {

// A command line that cannot be used as written. The text, in the plant's
// Portuguese, names the option, the value and, for a number, the range.
class CommandLineError : public std::invalid_argument {
public:
    enum class Kind { Repeated, NotANumber, OutOfRange };

    CommandLineError(Kind kind, std::string option, std::string value, std::int64_t min = 0, std::int64_t max = 0);

    Kind kind() const { return kind_; }
    const std::string& option() const { return option_; }
    const std::string& value() const { return value_; }

private:
    Kind kind_;
    std::string option_;
    std::string value_;
};

// A whole number from `min` to `max`, written in plain decimal digits (a
// leading '-' only where `min` is negative): "0x0a", "1e3", " 7", "+7",
// "7.0" and "10abc" are not numbers, and a number outside the range, however
// many digits it has, is refused as written rather than wrapped into it.
std::int64_t integerInRange(const std::string& option, const std::string& value, std::int64_t min, std::int64_t max);

// Remembers the single-value options already given, so that a second one is
// refused instead of silently replacing the first.
class SingleValues {
public:
    void take(const std::string& option);

private:
    std::set<std::string> seen_;
};

}  // namespace norva::apps
