#pragma once

#include <memory>
#include <string>

#include "db/Driver.h"

namespace norva::db::odbc {

// Connection params the ODBC driver reads besides Database (the host's server
// name), User_Name and Password. The data module copies the first two from
// the module's settings (ODBC_DRIVER, ODBC_TEMPLATE).
inline constexpr const char* kOdbcDriverParam = "OdbcDriver";              // driver name in odbcinst.ini
inline constexpr const char* kOdbcTemplateParam = "OdbcTemplate";          // connection-string template
inline constexpr const char* kOdbcLoginTimeoutParam = "OdbcLoginTimeout";  // seconds, default 15
inline constexpr int kDefaultLoginTimeoutSeconds = 15;

// Reaches an Oracle service (or any ODBC data source) through unixODBC with
// no login prompt and in auto-commit mode. A refused login or a server error
// keeps the server's own message (ORA code and text); a missing driver, a
// wrong template or an empty server name get a message naming the setting to
// fix. No message carries the password.
class OdbcDriver : public Driver {
public:
    std::string id() const override { return "ODBC"; }
    std::unique_ptr<Session> connect(const ConnectionParams& params) override;
};

// Registers the driver as "ODBC" in the DriverRegistry (idempotent).
void registerOdbcDriver();

}  // namespace norva::db::odbc
