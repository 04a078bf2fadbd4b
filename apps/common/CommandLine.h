#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace norva::apps {

// A command line that cannot be used as written. The text, in the plant's
// Portuguese, names the option, the value and, for a number, the range.
class CommandLineError : public std::invalid_argument {
public:
    enum class Kind { Repeated, NotANumber, OutOfRange, MissingValue, UnexpectedValue, Unknown };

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

// The exit status of a command line that cannot be used as written, the
// same in every program.
constexpr int kExitUsage = 2;

// The words of a command line, read one at a time, with "--name=value" and
// "--name value" read alike. An option that needs a value and is the last
// word, or a flag given "=value", is refused naming it.
class Arguments {
public:
    explicit Arguments(std::vector<std::string> words) : words_(std::move(words)) {}

    bool done() const { return next_ >= words_.size(); }
    // The next word; of "--name=value", "--name".
    std::string next();
    // The value of the option just read.
    std::string value();
    // The option just read takes no value: "--flag=value" is refused.
    void noValue() const;
    // An optional value: the next word unless it is an option or absent.
    std::optional<std::string> optionalValue();
    // The option just read came as "--name=value".
    bool hasAttachedValue() const { return attached_.has_value(); }
    // The words not read yet.
    std::vector<std::string> remaining() const { return {words_.begin() + long(next_), words_.end()}; }
    // The option just read, for messages.
    const std::string& option() const { return option_; }

private:
    std::vector<std::string> words_;
    size_t next_ = 0;
    std::string option_;
    std::optional<std::string> attached_;
};

// Remembers the single-value options already given, so that a second one is
// refused instead of silently replacing the first.
class SingleValues {
public:
    void take(const std::string& option);

private:
    std::set<std::string> seen_;
};

}  // namespace norva::apps
