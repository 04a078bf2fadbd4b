#include "BindArgs.h"

#include <cmath>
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
    if (eq == std::string::npos || eq == 0) throw std::invalid_argument("--bind takes NAME=VALUE, got: " + arg);
    BindArg b;
    b.name = arg.substr(0, eq);
    if (!b.name.empty() && b.name[0] == ':') b.name.erase(0, 1);
    const std::string value = arg.substr(eq + 1);
    if (value.rfind("date:", 0) == 0) {
        DateTime d;
        if (!DateTime::parseDateText(value.substr(5), d))
            throw std::invalid_argument("Not a date (dd/mm/yyyy): " + value.substr(5));
        b.value = Variant::fromDateTime(d);
        return b;
    }
    double number = 0;
    if (isPlainDecimal(value) && norva::db::parseDecimalPoint(value, number) == norva::db::ParsedNumber::Ok) {
        const bool whole =
            std::floor(number) == number && std::fabs(number) < 9e15 && value.find_first_of(".eE") == std::string::npos;
        b.value = whole ? Variant::fromInt64(static_cast<int64_t>(number)) : Variant::fromDouble(number);
        return b;
    }
    b.value = Variant::fromAnsiString(value);
    return b;
}
