#include "BindArgs.h"

#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "db/NumberText.h"

using norva::db::DateTime;
using norva::db::Variant;

namespace {

// "-12", "3.5": digits with an optional sign and fraction. Anything else
// ("0x0a", "1e3", " 7", "inf") stays the text it was typed as.
bool isPlainDecimal(const std::string& value) {
    size_t i = value.size() > 1 && value[0] == '-' ? 1 : 0;
    const size_t digitsFrom = i;
    while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
    if (i == digitsFrom) return false;
    if (i < value.size() && value[i] == '.') {
        const size_t fractionFrom = ++i;
        while (i < value.size() && value[i] >= '0' && value[i] <= '9') ++i;
        if (i == fractionFrom) return false;
    }
    return i == value.size();
}

}  // namespace

BindArg BindArg::parse(const std::string& arg) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("--bind precisa de NOME=VALOR, não '" + arg + "'");
    BindArg b;
    b.name = arg.substr(0, eq);
    if (!b.name.empty() && b.name[0] == ':') b.name.erase(0, 1);
    const std::string value = arg.substr(eq + 1);
    if (value.rfind("date:", 0) == 0) {
        DateTime d;
        if (!DateTime::parseDateText(value.substr(5), d))
            throw std::invalid_argument("--bind " + b.name + ": '" + value.substr(5) + "' não é uma data dd/mm/aaaa");
        b.value = Variant::fromDateTime(d);
        return b;
    }
    // A whole number is bound exactly: as a 64-bit integer when it fits, else
    // as its digits, which Oracle reads as a number wherever it meets one
    // (a double would keep only 15 of them).
    if (isPlainDecimal(value) && value.find('.') == std::string::npos) {
        errno = 0;
        const long long whole = std::strtoll(value.c_str(), nullptr, 10);
        b.value = errno == ERANGE ? Variant::fromAnsiString(value) : Variant::fromInt64(whole);
        return b;
    }
    double number = 0;
    if (isPlainDecimal(value) && norva::db::parseDecimalPoint(value, number) == norva::db::ParsedNumber::Ok) {
        b.value = Variant::fromDouble(number);
        return b;
    }
    b.value = Variant::fromAnsiString(value);
    return b;
}
