#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/Driver.h"

namespace norva::db {

// One database connection: named parameters, a driver chosen from them, an
// open session, and hooks around each connect.
//
// Changing a parameter of an open connection closes it; the next use opens
// it again, and the after-connect hook runs again then. Queries open it on
// demand. Error texts never carry the password.
class Connection {
public:
    using Hook = std::function<void(Connection&)>;

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    const ConnectionParams& params() const { return params_; }
    std::string param(const std::string& name) const { return params_.get(name); }
    void setParam(const std::string& name, std::string_view value);
    void removeParam(const std::string& name);
    // Replaces the whole list (closes an open connection when it differs).
    void setParams(const ConnectionParams& params);
    void setDatabase(std::string_view v) { setParam(ConnectionParams::kDatabase, v); }
    void setUserName(std::string_view v) { setParam(ConnectionParams::kUserName, v); }
    // Kept in the parameters' Secret until it is replaced or the connection goes.
    void setPassword(std::string_view v) { setParam(ConnectionParams::kPassword, v); }

    // The driver this connection uses: the DriverID parameter, or the one
    // the registry picks from the database name.
    std::string driverId() const;
    void setDriverId(const std::string& id) { setParam(ConnectionParams::kDriverId, id); }

    void open();
    void close();
    bool connected() const { return session_ != nullptr; }

    // beforeConnect may still change parameters; afterConnect runs after every
    // successful connect, on the open session. If afterConnect throws, the
    // connection closes again and the error reaches whoever opened it.
    void setBeforeConnect(Hook hook) { beforeConnect_ = std::move(hook); }
    void setAfterConnect(Hook hook) { afterConnect_ = std::move(hook); }

    // Whether queries apply the data-type map rules to their columns.
    bool mapRules() const { return mapRules_; }
    void setMapRules(bool on) { mapRules_ = on; }

    // The open session, connecting first when needed and reconnecting when
    // the session reports the server gone.
    Session& session();

private:
    std::string scrubSecrets(const std::string& text) const;

    std::string name_;
    ConnectionParams params_;
    Hook beforeConnect_;
    Hook afterConnect_;
    bool mapRules_ = true;
    bool connecting_ = false;
    std::unique_ptr<Driver> driver_;
    std::unique_ptr<Session> session_;
};

}  // namespace norva::db
