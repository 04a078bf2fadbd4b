#pragma once

#include <memory>
#include <string>
#include <vector>

#include "db/Driver.h"
#include "db/odbc/OdbcHandle.h"

namespace norva::db::odbc {

// The environment and connection handles of one connected session. Cursors
// share it, so a cursor still held after its session closed stays valid.
struct OdbcLink {
    OdbcHandle env;
    OdbcHandle dbc;
    bool connected = false;
    bool lost = false;  // a call failed because the server went away

    ~OdbcLink();
};

// A session on an ODBC connection in auto-commit mode. :NAME binds become
// '?' markers bound by position; a failure that means the server is gone
// marks the session dead so that the connection reopens it on next use.
class OdbcSession : public Session {
public:
    explicit OdbcSession(std::shared_ptr<OdbcLink> link);

    std::unique_ptr<Cursor> openQuery(const std::string& sql, const std::vector<Param>& params) override;
    int64_t execute(const std::string& sql, const std::vector<Param>& params) override;
    bool alive() const override;

private:
    OdbcHandle run(const std::string& sql, const std::vector<Param>& params);

    std::shared_ptr<OdbcLink> link_;
};

// Reads a failed call's diagnostics, marks the link lost when they say so,
// and throws them.
[[noreturn]] void failOn(OdbcLink& link, SQLSMALLINT handleType, SQLHANDLE handle, const std::string& context = {});

}  // namespace norva::db::odbc
