#include "data/U_Global_Library.h"

#include <cctype>
#include <stdexcept>
#include <string_view>

#include "data/SqlResource.h"
#include "db/FormatSettings.h"
#include "db/NumberText.h"
#include "db/Query.h"
#include "db/Secret.h"

namespace norva::data {

TGlobal_Library* Global_Library = nullptr;

namespace {

const char* const kDefaultCompany = "DEFAULT COMPANY";

// The role password goes into the statement text (a role-setting statement
// takes no bind), so only the characters such a password may hold are let
// through: nothing in the setting can change what the statement does.
bool isPlainPassword(std::string_view password) {
    if (password.empty()) return false;
    for (unsigned char c : password)
        if (!std::isalnum(c) && c != '_' && c != '$' && c != '#') return false;
    return true;
}

// Sent as a quoted identifier, as Oracle's syntax allows: unquoted, a password
// that starts with a digit is not an identifier and the statement fails
// (ORA-00988). isPlainPassword keeps the quote character out.
// The text is built in one buffer of its final size, so no shorter copy of
// the password is left behind when a string grows; the caller wipes it.
std::string setRoleStatement(std::string_view password) {
    const std::string_view head = "SET ROLE NORVA_USER IDENTIFIED BY \"";
    std::string statement;
    statement.reserve(head.size() + password.size() + 1);
    statement.append(head).append(password).append(1, '"');
    return statement;
}

}  // namespace

TGlobal_Library::TGlobal_Library() {
    SQLconectionThreads.setName("OracleConnection");
    DBXConnection.setName("OracleConnection");
    DBXConnection.setMapRules(true);
    DBXConnection.setBeforeConnect([this](db::Connection& c) { DBXConnectionBeforeConnect(c); });
    DBXConnection.setAfterConnect([this](db::Connection& c) { DBXConnectionAfterConnect(c); });
    SQLconectionThreads.setBeforeConnect([this](db::Connection& c) { SQLconectionThreadsBeforeConnect(c); });
    for (const char* p : {"DriverName=Oracle", "RowsetSize=20", "BlobSize=-1", "ErrorResourceFile=",
                          "Oracle TransIsolation=ReadCommited", "OS Authentication=False", "Multiple Transaction=False",
                          "Trim Char=False", "Database=Database", "User_Name=user", "Password=password"}) {
        const std::string item(p);
        const auto eq = item.find('=');
        SQLconectionThreads.setParam(item.substr(0, eq), item.substr(eq + 1));
    }
    FormCreate();
}

TGlobal_Library::~TGlobal_Library() {
    SQLconectionThreads.close();
    DBXConnection.close();
}

void TGlobal_Library::FormCreate() { SQLconectionThreads.close(); }

void TGlobal_Library::setSettings(ModuleSettings settings) {
    settings_ = std::move(settings);
    settingsGiven_ = true;
}

const ModuleSettings& TGlobal_Library::settings() {
    const std::string server = DBXConnection.param(db::ConnectionParams::kDatabase);
    if (!settingsGiven_ && server != settingsServer_) {
        settings_ = ModuleSettings::find(server);
        settingsServer_ = server;
    }
    return settings_;
}

void TGlobal_Library::enableRole(db::Connection& sender, const ModuleSettings& settings) {
    if (settings.sourcePath.empty() && settings.rolePassword.empty())
        throw std::runtime_error(
            "Arquivo de configurações do módulo não encontrado; procurado em: " + settings.triedList() + ".");
    if (!isPlainPassword(settings.rolePassword.view()))
        throw std::runtime_error("A senha do papel (ROLE_PASSWORD) falta ou não é válida no arquivo " +
                                 (settings.sourcePath.empty() ? "de configurações" : settings.sourcePath) +
                                 "; use só letras, dígitos, '_', '$' ou '#'.");
    // Sent on the session itself rather than through a Query, which would
    // keep its own copies of the text; this one is wiped once sent.
    std::string statement = setRoleStatement(settings.rolePassword.view());
    const db::WipedOnExit wiped(statement);
    sender.session().execute(statement, {});
}

double TGlobal_Library::defaultCompany(const db::Connection& sender) {
    double company = 0;
    if (!db::tryParseNumber(sender.param(kDefaultCompany), company)) company = 0;
    return company;
}

void TGlobal_Library::DBXConnectionBeforeConnect(db::Connection& sender) {
    // How an Oracle service is reached through ODBC is the plant's setting,
    // not the host's: it comes from the settings file, never from the
    // connection text.
    const ModuleSettings& s = settings();
    if (!s.odbcDriver.empty()) sender.setParam("OdbcDriver", s.odbcDriver);
    if (!s.odbcTemplate.empty()) sender.setParam("OdbcTemplate", s.odbcTemplate);
}

void TGlobal_Library::DBXConnectionAfterConnect(db::Connection& sender) {
    if (FePDVOFFLine) return;
    enableRole(sender, settings());
    db::Query q(&sender);
    q.setSql(lerSql(recursoDados("SetNlsParameters")));
    q.execSQL();
    q.setSql(lerSql(recursoDados("SetEmpresa")));
    q.setAsFloat("empresa", defaultCompany(sender));
    q.execSQL();
}

void TGlobal_Library::SQLconectionThreadsBeforeConnect(db::Connection& sender) {
    if (!FePDVOFFLine) {
        sender.setParams(DBXConnection.params());
    } else {
        sender.setParam("DriverName", "Oracle (Core Lab)");
        sender.setParam("ConnectionName", "Oracle (Core Lab)");
        sender.setParam("LibraryName", "dbexpoda.dll");
        sender.setParam("GetDriverFunc", "getSQLDriverORA");
        sender.setParam("DATABASE", DBXConnection.param(db::ConnectionParams::kDatabase));
        sender.setParam("USER_NAME", "NORVA$PDV");
        sender.setParam("PASSWORD", settingsGiven_ ? settings().offlineUserPassword.view()
                                                   : ModuleSettings::offlinePassword(settings().sourcePath).view());
        sender.setParam(kDefaultCompany, DBXConnection.param(kDefaultCompany));
    }
    sender.setParam("EnableBCD", "False");
}

void TGlobal_Library::SetEmpresa(double codigo_empresa) {
    // A code the caller names must be a company: the session would
    // otherwise go on with a company no row belongs to, and every report
    // would come out empty without a word.
    db::Query existe(&DBXConnection);
    existe.setSql(lerSql(recursoDados("ContarEmpresa")));
    existe.setAsFloat("empresa", codigo_empresa);
    existe.open();
    if (existe.fieldByName("QUANTIDADE").asInteger() == 0)
        throw std::runtime_error("A empresa " + db::formatGeneral(codigo_empresa, 15) +
                                 " não existe; a sessão continua com a empresa que tinha.");
    db::Query q(&DBXConnection);
    q.setSql(lerSql(recursoDados("SetEmpresa")));
    q.setAsFloat("empresa", codigo_empresa);
    q.execSQL();
}

void TGlobal_Library::setLogFolder(std::string folder) { logFolder_ = std::move(folder); }

std::string TGlobal_Library::logFolder() {
    if (!logFolder_.empty()) return logFolder_;
    // A settings file that cannot be read is reported when connecting; a
    // log line goes beside the host meanwhile rather than being lost.
    try {
        const std::string& folder = settings().logFolder;
        if (!folder.empty()) return folder.back() == '/' ? folder : folder + "/";
    } catch (const std::exception&) {}
    return EventLog::hostLogFolder();
}

void TGlobal_Library::SaveLog(const std::string& msg, const std::string& Nome) {
    EventLog(logFolder()).save(msg, Nome);
}

}  // namespace norva::data
