#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace norva::db {

// One ":NAME" bind found in a statement: the name as written (without the
// colon), and where the whole token, colon included, sits in the text.
struct ParamRef {
    std::string name;
    size_t offset = 0;
    size_t length = 0;
};

// Finds the binds of an Oracle statement in text order, repeats included.
// Text inside '...' literals (also q'[...]'), "quoted identifiers", -- and
// /* */ comments is not looked at, and the PL/SQL assignment := is not a bind.
std::vector<ParamRef> scanParams(const std::string& sql);

}  // namespace norva::db
