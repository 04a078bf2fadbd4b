#include "CommandLine.h"

namespace norva::apps {

namespace {

std::string range(std::int64_t min, std::int64_t max) {
    return "de " + std::to_string(min) + " a " + std::to_string(max);
}

std::string portugueseText(CommandLineError::Kind kind, const std::string& option, const std::string& value,
                           std::int64_t min, std::int64_t max) {
    switch (kind) {
        case CommandLineError::Kind::Repeated: return option + " foi informado mais de uma vez";
        case CommandLineError::Kind::MissingValue: return option + " precisa de um valor";
        case CommandLineError::Kind::UnexpectedValue:
            return option + " não recebe valor, não '" + option + "=" + value + "'";
        case CommandLineError::Kind::Unknown: return "opção desconhecida: " + option;
        case CommandLineError::Kind::OutOfRange:
            return option + " aceita um número " + range(min, max) + ", não '" + value + "'";
        default:
            return option + " precisa de um número inteiro em algarismos decimais, " + range(min, max) + ", não '" +
                   value + "'";
    }
}

}  // namespace

CommandLineError::CommandLineError(Kind kind, std::string option, std::string value, std::int64_t min, std::int64_t max)
    : std::invalid_argument(portugueseText(kind, option, value, min, max)),
      kind_(kind),
      option_(std::move(option)),
      value_(std::move(value)) {}

std::int64_t integerInRange(const std::string& option, const std::string& value, std::int64_t min, std::int64_t max) {
    const bool negative = min < 0 && !value.empty() && value[0] == '-';
    const size_t first = negative ? 1 : 0;
    if (value.size() == first) throw CommandLineError(CommandLineError::Kind::NotANumber, option, value, min, max);
    for (size_t i = first; i < value.size(); ++i)
        if (value[i] < '0' || value[i] > '9')
            throw CommandLineError(CommandLineError::Kind::NotANumber, option, value, min, max);
    // Digits are added while the number is still inside the range, so a long
    // one stops there instead of overflowing.
    const std::uint64_t bound = negative ? std::uint64_t(-(min + 1)) + 1 : std::uint64_t(max < 0 ? 0 : max);
    std::uint64_t magnitude = 0;
    for (size_t i = first; i < value.size(); ++i) {
        const auto digit = std::uint64_t(value[i] - '0');
        if (digit > bound || magnitude > (bound - digit) / 10)
            throw CommandLineError(CommandLineError::Kind::OutOfRange, option, value, min, max);
        magnitude = magnitude * 10 + digit;
    }
    const std::int64_t number = negative && magnitude > 0 ? -std::int64_t(magnitude - 1) - 1 : std::int64_t(magnitude);
    if (number < min || number > max)
        throw CommandLineError(CommandLineError::Kind::OutOfRange, option, value, min, max);
    return number;
}

std::string Arguments::next() {
    std::string word = words_[next_++];
    attached_.reset();
    const size_t equals = word.find('=');
    if (word.rfind("--", 0) == 0 && equals != std::string::npos && equals > 2) {
        attached_ = word.substr(equals + 1);
        word.resize(equals);
    }
    option_ = word;
    return word;
}

std::string Arguments::value() {
    if (attached_) {
        std::string given = std::move(*attached_);
        attached_.reset();
        return given;
    }
    if (done()) throw CommandLineError(CommandLineError::Kind::MissingValue, option_, {});
    return words_[next_++];
}

void Arguments::noValue() const {
    if (attached_) throw CommandLineError(CommandLineError::Kind::UnexpectedValue, option_, *attached_);
}

std::optional<std::string> Arguments::optionalValue() {
    if (attached_) return value();
    if (done() || words_[next_].rfind("--", 0) == 0) return std::nullopt;
    return words_[next_++];
}

void SingleValues::take(const std::string& option) {
    if (!seen_.insert(option).second) throw CommandLineError(CommandLineError::Kind::Repeated, option, {});
}

}  // namespace norva::apps
