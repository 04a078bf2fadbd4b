#pragma once

#include <string>
#include <vector>

#include "db/Secret.h"

namespace norva::data {

// The module's own settings: the two passwords the session needs and how an
// Oracle service is reached through ODBC. They live in a KEY=VALUE file that
// only its owner may read; nothing here is ever logged or shown. The
// passwords are Secrets: not dumped, overwritten when the settings go.
struct ModuleSettings {
    static constexpr const char* kSystemPath = "/etc/norva/r10ph.settings";

    db::Secret rolePassword;         // ROLE_PASSWORD
    db::Secret offlineUserPassword;  // only when given by setSettings: see offlinePassword()
    std::string odbcDriver;          // ODBC_DRIVER
    std::string odbcTemplate;        // ODBC_TEMPLATE
    std::string logFolder;           // LOG_FOLDER: the event log's folder ("" beside the host)
    // font.substitute.<Family>=<Family>: a face the plant accepts in place
    // of a design's font that this machine does not have (a new report is
    // otherwise refused when a font resolves to another face).
    struct FontSubstitute {
        std::string family;      // as the design names it
        std::string substitute;  // the face it may resolve to
    };
    std::vector<FontSubstitute> fontSubstitutes;
    std::string sourcePath;          // the file they came from ("" when none)
    std::vector<std::string> tried;  // the paths looked at, in order

    // Where the settings are looked for, in this order, for every database:
    // 1. the file named by the environment variable NORVA_R10PH_SETTINGS;
    //    when the variable is set it is the only place looked at, so a typo
    //    in it is reported instead of quietly using another file;
    // 2. for a stand-in database ("sqlite:PATH" or PATH ending in ".db"), the
    //    file NAME.settings that the demo builder wrote beside NAME.db;
    // 3. $XDG_CONFIG_HOME/norva/r10ph.settings (else ~/.config/norva/...);
    // 4. kSystemPath, the server's own, which the user's file overrides.
    static std::vector<std::string> candidates(const std::string& serverName);

    // The first candidate that exists, or "" when none does.
    static std::string locate(const std::string& serverName);

    // Reads the first candidate that exists. None: empty settings that list
    // the paths tried (the session set-up names them when it needs a value).
    static ModuleSettings find(const std::string& serverName);

    // Reads one file. It must be a regular file of at most 64 KB that only
    // its owner may read, with no key given twice (font families compared
    // without regard to case), no other "font." key than font.substitute.,
    // and a family and a substitute with no blank at either end; anything
    // else raises std::runtime_error naming the file (never its content).
    // The offline user's password is not kept: it is read where it is used.
    static ModuleSettings load(const std::string& path);

    // OFFLINE_USER_PASSWORD of the file, read when an offline session needs
    // it ("" when `path` is "").
    static db::Secret offlinePassword(const std::string& path);

    // "a, b, c": for messages that say where the settings were looked for.
    std::string triedList() const;
};

}  // namespace norva::data
