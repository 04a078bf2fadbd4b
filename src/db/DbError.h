#pragma once

#include <stdexcept>
#include <string>

namespace norva::db {

// An error raised by the database, or by the connection layer on its behalf.
// what() reads "ORA-00942: table or view does not exist", as the server says
// it; oraCode() is 942. Errors of the connection layer itself (no driver, a
// wrong settings template) have code 0 and a message without the prefix.
// No message ever carries a password.
class DbError : public std::runtime_error {
public:
    DbError(int oraCode, const std::string& message);

    int oraCode() const { return code_; }
    // The server's message without the "ORA-nnnnn: " prefix.
    const std::string& message() const { return message_; }

    static std::string format(int oraCode, const std::string& message);

private:
    int code_;
    std::string message_;
};

}  // namespace norva::db
