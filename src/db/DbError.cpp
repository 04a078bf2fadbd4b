#include "db/DbError.h"

#include <cstdio>

namespace norva::db {

DbError::DbError(int oraCode, const std::string& message)
    : std::runtime_error(format(oraCode, message)), code_(oraCode), message_(message) {}

std::string DbError::format(int oraCode, const std::string& message) {
    if (oraCode == 0) return message;
    char prefix[24];
    std::snprintf(prefix, sizeof prefix, "ORA-%05d: ", oraCode);
    return prefix + message;
}

}  // namespace norva::db
