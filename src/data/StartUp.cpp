#include "data/StartUp.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <stdexcept>

#include "data/ConnectionText.h"
#include "data/LocaleText.h"
#include "data/U_Global_Library.h"
#include "db/Connection.h"
#include "db/FormatSettings.h"
#include "db/odbc/OdbcDriver.h"
#include "hostdb/HostRoutines.h"

namespace norva::data {

void registerDrivers() {
    hostdb::registerStandIn();
    db::odbc::registerOdbcDriver();
}

void startDataModule() {
    db::FormatSettings::current().shortDateFormat = "dd/mm/yyyy";
    if (!Global_Library) Global_Library = new TGlobal_Library();
}

namespace {

// Only the values used are converted: a byte that is not valid in the
// locale's character set on a line nobody reads must not stop the
// connection. The message names the key, never the value.
std::runtime_error invalidBytes(const char* key, const std::string& origin) {
    return std::runtime_error(origin + ": o valor da chave \"" + key +
                              "\" do texto de conexão tem bytes inválidos no conjunto de caracteres do sistema.");
}

std::string value(const ConnectionText& text, const char* key, ConnectionCharset charset, const std::string& origin) {
    if (charset == ConnectionCharset::Utf8) return text.value(key);
    try {
        return localeToUtf8(text.value(key));
    } catch (const std::runtime_error&) {
        throw invalidBytes(key, origin);
    }
}

// The password goes from the parsed text to its Secret; a converted copy
// on the way is wiped.
db::Secret secretValue(const ConnectionText& text, const char* key, ConnectionCharset charset,
                       const std::string& origin) {
    if (charset == ConnectionCharset::Utf8) return db::Secret(text.view(key));
    std::string raw = text.value(key), converted;
    const db::WipedOnExit wipedRaw(raw), wipedConverted(converted);
    try {
        converted = localeToUtf8(raw);
    } catch (const std::runtime_error&) {
        throw invalidBytes(key, origin);
    }
    return db::Secret(converted);
}

}  // namespace

namespace {

std::vector<std::string> notesOn(const ConnectionText& parsed, const std::string& origin) {
    std::vector<std::string> notes;
    for (const char* key : {"SERVER NAME", "USER NAME", "PASSWORD", "DEFAULT COMPANY"})
        if (parsed.count(key) > 1)
            notes.push_back(origin + ": a chave \"" + key + "\" aparece " + std::to_string(parsed.count(key)) +
                            " vezes no texto de conexão; vale a primeira.");
    const std::string company = parsed.value("DEFAULT COMPANY");
    double number = 0;
    if (!company.empty() && !db::tryParseNumber(company, number))
        notes.push_back(origin + ": DEFAULT COMPANY \"" + company + "\" não é um número; a sessão usa a empresa 0.");
    return notes;
}

}  // namespace

ConnectionValues ConnectionValues::parse(const std::string& text, ConnectionCharset charset, const std::string& origin,
                                         std::vector<std::string>* notes) {
    // Line ends, '=' and the key names are ASCII, which every character set
    // accepted keeps as they are: the raw bytes can be split first.
    const auto parsed = ConnectionText::parse(text);
    if (notes) *notes = notesOn(parsed, origin);
    return {value(parsed, "SERVER NAME", charset, origin), value(parsed, "USER NAME", charset, origin),
            secretValue(parsed, "PASSWORD", charset, origin), value(parsed, "DEFAULT COMPANY", charset, origin)};
}

void checkServerName(const std::string& server, const std::string& origin) {
    if (server.empty())
        throw std::runtime_error(origin + ": o texto de conexão não informa o banco de dados (SERVER NAME).");
    const std::string prefix = "sqlite:";
    const bool standIn = server.rfind(prefix, 0) == 0 || (server.size() > 3 && server.ends_with(".db"));
    if (!standIn) return;
    const std::string path = server.rfind(prefix, 0) == 0 ? server.substr(prefix.size()) : server;
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw std::runtime_error(origin + ": o banco de dados " + path +
                                 " não pode ser aberto: " + std::strerror(errno) + ".");
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error(origin + ": o banco de dados " + path + " não é um arquivo comum.");
    // SQLite takes an empty file for a new database, where no user exists:
    // the login would fail as if the password were wrong.
    if (info.st_size == 0)
        throw std::runtime_error(origin + ": o banco de dados " + path +
                                 " está vazio; crie-o com norva-demo-db ou informe outro.");
}

void applyConnection(db::Connection& connection, const ConnectionValues& values) {
    connection.setDatabase(values.server);
    connection.setUserName(values.user);
    connection.setPassword(values.password.view());
    if (values.company.empty())
        connection.removeParam("DEFAULT COMPANY");
    else
        connection.setParam("DEFAULT COMPANY", values.company);
}

void startAndConnect(const std::string& connectionText, const std::string& origin) {
    registerDrivers();
    startDataModule();
    auto& connection = Global_Library->DBXConnection;
    std::vector<std::string> notes;
    const auto values = ConnectionValues::parse(connectionText, ConnectionCharset::Utf8, origin, &notes);
    for (const std::string& note : notes) std::cerr << note << '\n';
    checkServerName(values.server, origin);
    applyConnection(connection, values);
    connection.open();
}

}  // namespace norva::data
