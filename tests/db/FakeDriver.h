#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/Driver.h"

namespace norva::db::test {

// A driver with no database behind it: it records what the connection layer
// sends and answers every query with the result the test prepared.
struct FakeDatabase {
    struct Statement {
        std::string sql;
        std::vector<Param> params;
    };

    int connects = 0;
    ConnectionParams lastConnectParams;
    std::vector<Statement> queries;   // openQuery calls
    std::vector<Statement> executes;  // execute calls
    std::vector<ColumnInfo> columns;  // the result of every openQuery
    std::vector<std::vector<Variant>> rows;
    int64_t rowsAffected = 0;
    bool alive = true;
    // When set, connect throws DbError(failCode, failMessage).
    std::string failMessage;
    int failCode = 0;
};

inline constexpr const char* kFakeDriverId = "Fake";

// Registers the driver (once) and resets the shared state.
FakeDatabase& resetFakeDatabase();
FakeDatabase& fakeDatabase();

}  // namespace norva::db::test
