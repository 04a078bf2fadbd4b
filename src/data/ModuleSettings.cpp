#include "data/ModuleSettings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

namespace norva::data {
namespace {

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string standInPath(const std::string& serverName) {
    const std::string prefix = "sqlite:";
    if (serverName.rfind(prefix, 0) == 0) return serverName.substr(prefix.size());
    if (endsWith(serverName, ".db")) return serverName;
    return {};
}

std::string trimLineEnd(std::string line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
    return line;
}

}  // namespace

std::string ModuleSettings::locate(const std::string& serverName) {
    if (const char* env = std::getenv("NORVA_R10PH_SETTINGS"); env && *env) return env;
    const std::string db = standInPath(serverName);
    if (!db.empty()) {
        const std::string base = endsWith(db, ".db") ? db.substr(0, db.size() - 3) : db;
        return base + ".settings";
    }
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/norva/r10ph.settings";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/norva/r10ph.settings";
    return {};
}

ModuleSettings ModuleSettings::load(const std::string& path) {
    ModuleSettings settings;
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0) return settings;
    // Like ssh with its keys: a secret file that others can read is refused
    // rather than used, so the leak gets noticed and fixed.
    if ((info.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        throw std::runtime_error("The settings file " + path +
                                 " may be read by other users; allow its owner only (chmod 600).");
    std::ifstream in(path);
    if (!in) throw std::runtime_error("The settings file " + path + " cannot be read.");
    settings.sourcePath = path;
    std::string line;
    while (std::getline(in, line)) {
        line = trimLineEnd(line);
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        const std::string key = line.substr(0, eq);
        const std::string value = line.substr(eq + 1);
        if (key == "ROLE_PASSWORD") settings.rolePassword = value;
        else if (key == "OFFLINE_USER_PASSWORD") settings.offlineUserPassword = value;
        else if (key == "ODBC_DRIVER") settings.odbcDriver = value;
        else if (key == "ODBC_TEMPLATE") settings.odbcTemplate = value;
    }
    return settings;
}

}  // namespace norva::data
