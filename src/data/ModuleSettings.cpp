#include "data/ModuleSettings.h"

#include <sys/stat.h>

#include <cstdlib>
#include <set>
#include <stdexcept>
#include <string_view>

#include "data/SmallFile.h"

namespace norva::data {
namespace {

const char* const kWhat = "arquivo de configurações do módulo";

bool endsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::string standInPath(const std::string& serverName) {
    const std::string prefix = "sqlite:";
    if (serverName.rfind(prefix, 0) == 0) return serverName.substr(prefix.size());
    if (endsWith(serverName, ".db")) return serverName;
    return {};
}

std::string userConfigPath() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        return std::string(xdg) + "/norva/r10ph.settings";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.config/norva/r10ph.settings";
    return {};
}

[[noreturn]] void refuseKey(const std::string& path, const std::string& key, const std::string& why) {
    throw std::runtime_error("O " + std::string(kWhat) + " " + path + ": a chave " + key + " " + why + ".");
}

bool blankAtAnEnd(std::string_view text) {
    return text.empty() || static_cast<unsigned char>(text.front()) <= ' ' ||
           static_cast<unsigned char>(text.back()) <= ' ';
}

std::string lowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

// font.substitute.<Family>=<Family>. Returns the key under which a repeat
// is looked for: the family without regard to case, as fonts are matched.
std::string readFontSubstitute(const std::string& path, const std::string& key, std::string_view value,
                               ModuleSettings& settings) {
    const std::string prefix = "font.substitute.";
    if (key.rfind(prefix, 0) != 0)
        refuseKey(path, key, "não é conhecida; a única chave de fontes é font.substitute.<Família>=<Família>");
    const std::string family = key.substr(prefix.size());
    if (blankAtAnEnd(family)) refuseKey(path, key, "precisa do nome da fonte do desenho, sem espaços nas pontas");
    if (blankAtAnEnd(value)) refuseKey(path, key, "precisa do nome da fonte que a substitui, sem espaços nas pontas");
    settings.fontSubstitutes.push_back({family, std::string(value)});
    return prefix + lowerAscii(family);
}

bool exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0;
}

}  // namespace

std::vector<std::string> ModuleSettings::candidates(const std::string& serverName) {
    if (const char* env = std::getenv("NORVA_R10PH_SETTINGS"); env && *env) return {env};
    std::vector<std::string> paths;
    const std::string db = standInPath(serverName);
    if (!db.empty()) paths.push_back((endsWith(db, ".db") ? db.substr(0, db.size() - 3) : db) + ".settings");
    if (const std::string user = userConfigPath(); !user.empty()) paths.push_back(user);
    paths.push_back(kSystemPath);
    return paths;
}

std::string ModuleSettings::locate(const std::string& serverName) {
    for (const auto& path : candidates(serverName))
        if (exists(path)) return path;
    return {};
}

ModuleSettings ModuleSettings::find(const std::string& serverName) {
    const auto paths = candidates(serverName);
    for (const auto& path : paths) {
        if (!exists(path)) continue;
        ModuleSettings settings = load(path);
        settings.tried = paths;
        return settings;
    }
    ModuleSettings none;
    none.tried = paths;
    return none;
}

namespace {

// The file's lines as NAME=VALUE; the offline user's password is kept only
// when asked for, since most programs never use it. The file's bytes are
// wiped once read.
ModuleSettings readSettings(const std::string& path, bool withOfflinePassword) {
    SmallFile file = readSmallFile(path, kWhat);
    // Like ssh with its keys: a secret file that others can read is refused
    // rather than used, so the leak gets noticed and fixed.
    if (file.othersMayRead) {
        db::wipe(file.content);
        throw std::runtime_error("O " + std::string(kWhat) + " " + path +
                                 " pode ser lido por outros usuários; deixe-o só para o dono (chmod 600).");
    }
    const db::WipedOnExit wiped(file.content);
    ModuleSettings settings;
    settings.sourcePath = path;
    settings.tried = {path};
    std::set<std::string> seen;
    size_t start = 0;
    while (start < file.content.size()) {
        size_t end = file.content.find('\n', start);
        if (end == std::string::npos) end = file.content.size();
        size_t last = end;
        while (last > start && file.content[last - 1] == '\r') --last;
        const std::string_view line(file.content.data() + start, last - start);
        start = end + 1;
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key(line.substr(0, eq));
        const std::string_view value = line.substr(eq + 1);
        const std::string once = key.rfind("font.", 0) == 0 ? readFontSubstitute(path, key, value, settings) : key;
        // Which of two values would count is a guess the plant should not
        // have to make: the file is refused, naming the key (not its value).
        if (!seen.insert(once).second)
            throw std::runtime_error("O " + std::string(kWhat) + " " + path + " repete a chave " + key +
                                     "; deixe uma só linha " + key + "=.");
        if (key == "ROLE_PASSWORD")
            settings.rolePassword = value;
        else if (key == "OFFLINE_USER_PASSWORD" && withOfflinePassword)
            settings.offlineUserPassword = value;
        else if (key == "ODBC_DRIVER")
            settings.odbcDriver = value;
        else if (key == "ODBC_TEMPLATE")
            settings.odbcTemplate = value;
        else if (key == "LOG_FOLDER")
            settings.logFolder = value;
    }
    return settings;
}

}  // namespace

ModuleSettings ModuleSettings::load(const std::string& path) { return readSettings(path, false); }

db::Secret ModuleSettings::offlinePassword(const std::string& path) {
    if (path.empty()) return {};
    ModuleSettings settings = readSettings(path, true);
    return std::move(settings.offlineUserPassword);
}

std::string ModuleSettings::triedList() const {
    std::string list;
    for (const auto& path : tried) list += (list.empty() ? "" : ", ") + path;
    return list.empty() ? "(nenhum caminho: defina NORVA_R10PH_SETTINGS)" : list;
}

}  // namespace norva::data
