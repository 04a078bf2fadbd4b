#pragma once

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace norva::db::sqlite::testing {

// One of the report's own statements, from the file the module is built
// with. Throws std::runtime_error naming the file when it cannot be read.
std::string reportStatement(const std::string& file);

// The half-carcass statement as the report's run sends it for openings 5550
// and 5551 of chambers 3 and 4: each opening and chamber comparison made an
// IN list of the day's keys.
std::string preparedItems();

// The statements the module composes at run time (the searches with their
// company and date, the search dialogs' wrappers around them with a filter
// and a sort) as they are sent for company 12 on 05/03/2026, by name.
std::vector<std::pair<std::string, std::string>> composedStatements();

}  // namespace norva::db::sqlite::testing
