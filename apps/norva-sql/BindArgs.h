#pragma once

#include <string>

#include "db/Variant.h"

// "--bind NAME=VALUE": a number when VALUE reads as one (with "." for
// decimals, as on any command line), a date when written date:dd/mm/yyyy,
// text otherwise. Throws std::invalid_argument on a malformed argument.
struct BindArg {
    std::string name;
    norva::db::Variant value;
    static BindArg parse(const std::string& arg);
};
