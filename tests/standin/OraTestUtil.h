#pragma once

#include <functional>

#include "db/DbError.h"

namespace norva::db::sqlite::test {

// The ORA code an action raises, 0 when it raises nothing.
inline int oraCodeOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DbError& e) {
        return e.oraCode();
    }
    return 0;
}

}  // namespace norva::db::sqlite::test
