#pragma once

#include <string>
#include <vector>

#include "db/Secret.h"

namespace norva::db {
class Connection;
}

namespace norva::data {

// Every program that opens the host's database opens it the way the module
// does; this is that sequence, in the order the module relies on.

// The drivers a connection text may name: the stand-in and ODBC.
// Registering twice is harmless.
void registerDrivers();

// The host's short date format and the data module (Global_Library), made
// once; drivers are the caller's, so a benchmark can wrap them.
void startDataModule();

// The connection values a host hands over. A host writes them in the
// locale's character set; a file or a command line given to a program of
// ours is already UTF-8.
enum class ConnectionCharset { Utf8, Locale };

struct ConnectionValues {
    std::string server;
    std::string user;
    db::Secret password;  // pages not dumped, wiped when the values go
    std::string company;  // empty: the session keeps the user's default

    // The text is read once. `origin` starts the message of a value that is
    // not valid text (the entry point or program that received it); it never
    // shows a value. `notes`, when given, receives what was taken where the
    // text left a choice, for the event log or standard error, each starting
    // with `origin`: a key given twice (the first line counts) and a DEFAULT
    // COMPANY that is not a number (company 0). Never a secret.
    static ConnectionValues parse(const std::string& text, ConnectionCharset charset, const std::string& origin,
                                  std::vector<std::string>* notes = nullptr);
};

// Refuses, in the plant's words, a server name that cannot be opened before
// a driver turns it into a database error: an empty one, and a stand-in
// database ("sqlite:PATH" or PATH.db) that is missing, empty or not a file.
void checkServerName(const std::string& server, const std::string& origin);

// Sets the connection's parameters; opening is the caller's step.
void applyConnection(db::Connection& connection, const ConnectionValues& values);

// The whole sequence for a program: drivers, data module, connection text,
// connect.
void startAndConnect(const std::string& connectionText, const std::string& origin);

}  // namespace norva::data
