#include "db/Connection.h"

#include "db/DbError.h"

namespace norva::db {

Connection::Connection() = default;

Connection::~Connection() { close(); }

void Connection::setParam(const std::string& name, std::string_view value) {
    if (params_.has(name) && params_.view(name) == value) return;
    // A connect already made with the old value no longer matches the settings.
    if (!connecting_) close();
    params_.set(name, value);
}

void Connection::removeParam(const std::string& name) {
    if (!params_.has(name)) return;
    if (!connecting_) close();
    params_.remove(name);
}

void Connection::setParams(const ConnectionParams& params) {
    if (params == params_) return;
    if (!connecting_) close();
    params_ = params;
}

std::string Connection::driverId() const { return DriverRegistry::chooseFor(params_); }

std::string Connection::scrubSecrets(const std::string& text) const {
    const std::string_view password = params_.view(ConnectionParams::kPassword);
    if (password.empty()) return text;
    std::string out = text;
    for (size_t pos = out.find(password); pos != std::string::npos; pos = out.find(password, pos + 3))
        out.replace(pos, password.size(), "***");
    return out;
}

void Connection::open() {
    if (connected()) return;
    connecting_ = true;
    try {
        if (beforeConnect_) beforeConnect_(*this);
        const std::string id = driverId();
        driver_ = DriverRegistry::create(id);
        if (!driver_) throw DbError(0, "No database driver registered as '" + id + "'");
        session_ = driver_->connect(params_);
        if (!session_) throw DbError(0, "Driver '" + id + "' returned no session");
    } catch (const DbError& e) {
        connecting_ = false;
        session_.reset();
        throw DbError(e.oraCode(), scrubSecrets(e.message()));
    } catch (const std::exception& e) {
        connecting_ = false;
        session_.reset();
        throw DbError(0, scrubSecrets(e.what()));
    }
    try {
        if (afterConnect_) afterConnect_(*this);
    } catch (...) {
        connecting_ = false;
        close();
        throw;
    }
    connecting_ = false;
}

void Connection::close() {
    session_.reset();
    driver_.reset();
}

Session& Connection::session() {
    if (session_ && !session_->alive() && !connecting_) close();
    if (!session_) open();
    return *session_;
}

}  // namespace norva::db
