#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/DataType.h"
#include "db/Secret.h"
#include "db/Variant.h"

namespace norva::db {

// Connection parameters: an ordered list of NAME=VALUE whose names compare
// without regard to letter case (the first spelling set is kept). A value
// whose name holds "password" is a secret: it is kept in a Secret (pages not
// dumped, wiped when replaced, removed or gone).
class ConnectionParams {
public:
    // Well-known names.
    static constexpr const char* kDatabase = "Database";
    static constexpr const char* kUserName = "User_Name";
    static constexpr const char* kPassword = "Password";
    static constexpr const char* kDriverId = "DriverID";

    static bool isSecretName(std::string_view name);

    bool has(const std::string& name) const;
    std::string get(const std::string& name) const;  // "" when absent
    // The value where it is kept, without a copy ("" when absent); valid
    // until the parameter changes.
    std::string_view view(const std::string& name) const;
    // The Secret holding a secret parameter's value, or nullptr.
    const Secret* secret(const std::string& name) const;
    void set(const std::string& name, std::string_view value);
    void remove(const std::string& name);
    void clear() { items_.clear(); }
    // A copy of the list, secrets included: for a caller that lists them.
    std::vector<std::pair<std::string, std::string>> items() const;

    friend bool operator==(const ConnectionParams& a, const ConnectionParams& b);

private:
    struct Item {
        std::string name;
        std::string value;  // empty for a secret
        Secret secret;
        std::string_view view() const { return ConnectionParams::isSecretName(name) ? secret.view() : value; }
    };
    std::vector<Item> items_;
};

// A result column as the driver describes it, before the map rules.
struct ColumnInfo {
    std::string name;  // as the server forms it (upper case unless quoted)
    DataType type = DataType::Unknown;
    int precision = 0;
    int scale = 0;
    int size = 0;  // characters for strings
};

// A bound parameter: its name without the colon, its declared type and value.
struct Param {
    std::string name;
    DataType type = DataType::Unknown;
    Variant value;
};

class Cursor {
public:
    virtual ~Cursor() = default;
    virtual const std::vector<ColumnInfo>& columns() const = 0;
    // Fills row with the next row's values (one per column); false at the end.
    virtual bool fetch(std::vector<Variant>& row) = 0;
};

// One open database session. Statements are Oracle SQL with :NAME binds; the
// session binds params by name, ignoring case. Every statement commits on its
// own (auto-commit). Errors are thrown as DbError.
class Session {
public:
    virtual ~Session() = default;
    virtual std::unique_ptr<Cursor> openQuery(const std::string& sql, const std::vector<Param>& params) = 0;
    // Runs a statement that returns no rows; the result is the rows affected.
    virtual int64_t execute(const std::string& sql, const std::vector<Param>& params) = 0;
    // False once the server is known to be gone; the connection then reopens.
    virtual bool alive() const { return true; }
};

class Driver {
public:
    virtual ~Driver() = default;
    virtual std::string id() const = 0;
    virtual std::unique_ptr<Session> connect(const ConnectionParams& params) = 0;
};

// Drivers register themselves by id; a connection picks one from its
// parameters: an explicit DriverID wins, otherwise a database named
// "sqlite:PATH" or an existing file ending in ".db" is the stand-in ("SQLite"),
// and anything else is an Oracle service reached through ODBC ("ODBC").
class DriverRegistry {
public:
    using Factory = std::function<std::unique_ptr<Driver>()>;
    static void add(const std::string& id, Factory factory);
    static std::unique_ptr<Driver> create(const std::string& id);  // nullptr if unknown
    static std::string chooseFor(const ConnectionParams& params);
};

}  // namespace norva::db
