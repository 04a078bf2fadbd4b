#pragma once

#include <stdexcept>
#include <string>

namespace norva::db::sqlite::testing {

// One of the report's own statements, from the file the module is built
// with. Throws std::runtime_error naming the file when it cannot be read.
std::string reportStatement(const std::string& file);

// The half-carcass statement as the report's run sends it for openings 5550
// and 5551 of chambers 3 and 4: each opening and chamber comparison made an
// IN list of the day's keys.
std::string preparedItems();

}  // namespace norva::db::sqlite::testing
