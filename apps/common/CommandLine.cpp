#include "CommandLine.h"

namespace norva::apps {

namespace {

std::string englishText(CommandLineError::Kind kind, const std::string& option, const std::string& value) {
    switch (kind) {
        case CommandLineError::Kind::Repeated: return option + " is given more than once";
        case CommandLineError::Kind::Negative: return option + " cannot be negative, not '" + value + "'";
        default: return option + " takes a whole number in decimal digits, not '" + value + "'";
    }
}

}  // namespace

CommandLineError::CommandLineError(Kind kind, std::string option, std::string value)
    : std::invalid_argument(englishText(kind, option, value)),
      kind_(kind),
      option_(std::move(option)),
      value_(std::move(value)) {}

std::int64_t plainInteger(const std::string& option, const std::string& value, bool allowNegative) {
    const bool negative = !value.empty() && value[0] == '-';
    const size_t first = negative ? 1 : 0;
    if (value.size() == first || value.size() - first > 18)
        throw CommandLineError(CommandLineError::Kind::NotANumber, option, value);
    std::int64_t number = 0;
    for (size_t i = first; i < value.size(); ++i) {
        if (value[i] < '0' || value[i] > '9') throw CommandLineError(CommandLineError::Kind::NotANumber, option, value);
        number = number * 10 + (value[i] - '0');
    }
    if (negative && !allowNegative) throw CommandLineError(CommandLineError::Kind::Negative, option, value);
    return negative ? -number : number;
}

void SingleValues::take(const std::string& option) {
    if (!seen_.insert(option).second) throw CommandLineError(CommandLineError::Kind::Repeated, option, {});
}

}  // namespace norva::apps
