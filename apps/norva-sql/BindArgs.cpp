#include "BindArgs.h"

#include <cmath>
#include <stdexcept>

#include "db/NumberText.h"

using norva::db::DateTime;
using norva::db::Variant;

BindArg BindArg::parse(const std::string& arg) {
    const auto eq = arg.find('=');
    if (eq == std::string::npos || eq == 0)
        throw std::invalid_argument("--bind takes NAME=VALUE, got: " + arg);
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
    if (norva::db::parseDecimalPoint(value, number) == norva::db::ParsedNumber::Ok) {
        const bool whole = std::floor(number) == number && std::fabs(number) < 9e15 &&
                           value.find_first_of(".eE") == std::string::npos;
        b.value = whole ? Variant::fromInt64(static_cast<int64_t>(number)) : Variant::fromDouble(number);
        return b;
    }
    b.value = Variant::fromAnsiString(value);
    return b;
}
