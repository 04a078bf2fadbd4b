#pragma once

#include <cstdint>
#include <set>
#include <stdexcept>
#include <string>

namespace norva::apps {

// A command line that cannot be used as written. The text names the option
// and the value; each program words it in its own language through `what`.
class CommandLineError : public std::invalid_argument {
public:
    enum class Kind { Repeated, NotANumber, Negative };

    CommandLineError(Kind kind, std::string option, std::string value);

    Kind kind() const { return kind_; }
    const std::string& option() const { return option_; }
    const std::string& value() const { return value_; }

private:
    Kind kind_;
    std::string option_;
    std::string value_;
};

// A whole number written in plain decimal digits, with a leading '-' only
// when `allowNegative`: "0x0a", "1e3", " 7", "+7", "7.0" and "10abc" are
// refused rather than read as something the user did not type.
std::int64_t plainInteger(const std::string& option, const std::string& value, bool allowNegative = false);

// Remembers the single-value options already given, so that a second one is
// refused instead of silently replacing the first.
class SingleValues {
public:
    void take(const std::string& option);

private:
    std::set<std::string> seen_;
};

}  // namespace norva::apps
