#pragma once

#include <string_view>

namespace norva::db::sqlite::bridge {

// Whether Oracle knows `upperName` as one of its own SQL functions,
// conditions written as calls (REGEXP_LIKE, LNNVL) or value words
// (SYSTIMESTAMP, CURRENT_DATE). A name the stand-in does not run is then
// refused as unimplemented, naming it, rather than as a misspelt identifier.
bool isOracleFunctionName(std::string_view upperName);

}  // namespace norva::db::sqlite::bridge
