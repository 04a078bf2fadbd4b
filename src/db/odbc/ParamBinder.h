#pragma once

#include <sql.h>

#include <deque>
#include <vector>

#include "db/Driver.h"

namespace norva::db::odbc {

// Binds params to a statement's markers, each with the ODBC types of its
// declared type (an undeclared param takes its value's kind), and keeps the
// bound buffers alive until the statement has run. Null and unassigned
// values bind as SQL NULL. Throws DbError (code 0) naming a param whose value
// cannot be read as its type.
class ParamBinder {
public:
    void bind(SQLHSTMT stmt, const std::vector<const Param*>& params);

private:
    struct Slot {
        std::vector<char> data;
        SQLLEN indicator = 0;
    };
    void bindOne(SQLHSTMT stmt, SQLUSMALLINT position, const Param& param);

    std::deque<Slot> slots_;  // a deque: growing it never moves a bound buffer
};

}  // namespace norva::db::odbc
