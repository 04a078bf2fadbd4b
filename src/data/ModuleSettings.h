#pragma once

#include <string>

namespace norva::data {

// The module's own settings: the two passwords the session needs and how an
// Oracle service is reached through ODBC. They live in a KEY=VALUE file that
// only its owner may read; nothing here is ever logged or shown.
struct ModuleSettings {
    std::string rolePassword;         // ROLE_PASSWORD
    std::string offlineUserPassword;  // OFFLINE_USER_PASSWORD
    std::string odbcDriver;           // ODBC_DRIVER
    std::string odbcTemplate;         // ODBC_TEMPLATE
    std::string sourcePath;           // the file they came from ("" when none)

    // Where the settings are looked for, first match wins:
    // 1. the file named by the environment variable NORVA_R10PH_SETTINGS;
    // 2. for a stand-in database ("sqlite:PATH" or PATH ending in ".db"), the
    //    file NAME.settings that the demo builder wrote beside NAME.db;
    // 3. $XDG_CONFIG_HOME/norva/r10ph.settings (else ~/.config/norva/...).
    static std::string locate(const std::string& serverName);

    // Reads the file. A missing file gives empty settings (the session set-up
    // then fails with the database's own error); a file that others may read,
    // or that cannot be read, raises std::runtime_error naming the file.
    static ModuleSettings load(const std::string& path);
};

}  // namespace norva::data
