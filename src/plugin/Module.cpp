#include "plugin/Module.h"
#include "plugin/ClockCheck.h"

#include <QApplication>
#include <QPointer>
#include <stdexcept>

#include "data/ConnectionText.h"
#include "data/LocaleText.h"
#include "data/U_Global_Library.h"
#include "data/U_NORVA7.h"
#include "db/FormatSettings.h"
#include "db/Query.h"
#include "forms/MessageBox.h"
#include "hostdb/HostRoutines.h"
#include "json/MapeamentosJSON.h"
#include "reports/ph/U_RMapaRegistroPHV6.h"
#include "search/SearchDialogs.h"

#ifdef NORVA_HAVE_ODBC
#include "db/odbc/OdbcDriver.h"
#endif

namespace norva::plugin {
namespace {

Module* g_module = nullptr;

// Qt keeps pointers to argc/argv for the life of the application object.
int g_argc = 1;
char g_argName[] = "norva_r10ph";
char* g_argv[] = {g_argName, nullptr};

template <typename T>
void destroy(T*& reference) {
    T* object = reference;
    reference = nullptr;  // cleared before the object goes, as callers expect
    delete object;
}

}  // namespace

Module* Module::instance() { return g_module; }

Module::Module() {
    g_module = this;
    json::buildMappingTables();
    hostdb::registerStandIn();
#ifdef NORVA_HAVE_ODBC
    db::odbc::registerOdbcDriver();
#endif
    ensureApplication();
    data::Global_Library = new data::TGlobal_Library();
    search::createSearchDialogs();
    auto& fmt = db::FormatSettings::current();
    fmt.shortDateFormat = "dd/mm/yyyy";
}

Module::~Module() {
    releaseForms();
    if (!released_) exit();
    json::releaseMappingTables();
    ownApplication_.reset();
    g_module = nullptr;
}

void Module::ensureApplication() {
    if (QApplication::instance()) return;
    ownApplication_ = std::make_unique<QApplication>(g_argc, g_argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

void Module::requireLoaded() const {
    if (released_) throw std::runtime_error("The R10 module was released (LibExit); load it again.");
}

void Module::syncConnection(const char* connectionText) {
    requireLoaded();
    if (!connectionText) throw std::invalid_argument("DBSyncXE: the connection text is missing (NULL).");
    ensureApplication();
    const auto text = data::ConnectionText::parse(data::localeToUtf8(connectionText));
    auto& c = data::Global_Library->DBXConnection;
    c.setDatabase(text.value("SERVER NAME"));
    c.setUserName(text.value("USER NAME"));
    c.setPassword(text.value("PASSWORD"));
    const std::string company = text.value("DEFAULT COMPANY");
    if (company.empty()) c.removeParam("DEFAULT COMPANY");
    else c.setParam("DEFAULT COMPANY", company);
    c.open();
}

void Module::setCompany(double company) {
    requireLoaded();
    db::Query q(&data::Global_Library->DBXConnection);
    q.setSql({"BEGIN NORVA.PKG_NORVA.SET_EMPRESA(:empresa); END;"});
    q.setAsFloat("empresa", company);
    q.execSQL();
}

void Module::openReport(bool modal) {
    requireLoaded();
    auto* form = new reports::ph::TF_RMapaRegistroPHV6();
    reports::ph::F_RMapaRegistroPHV6 = form;
    db::DateTime server, local;
    try {
        server = data::ObterDataHoraServidor();
        local = db::DateTime::now();
    } catch (...) {
        delete form;
        reports::ph::F_RMapaRegistroPHV6 = nullptr;
        throw;
    }
    if (!modal) {
        nonModalForms_.push_back(form);
        form->show();
        return;
    }
    QPointer<QWidget> guard(form);
    if (clocksTooFarApart(server, local)) {
        forms::showMessage(QString::fromUtf8("Data/hora do servidor é muito diferente do computador local."),
                           forms::MessageIcon::Warning);
    } else {
        form->exec();
    }
    if (reports::ph::F_RMapaRegistroPHV6 == form) reports::ph::F_RMapaRegistroPHV6 = nullptr;
    delete guard.data();
}

void Module::releaseForms() {
    for (QWidget* form : nonModalForms_) delete form;
    nonModalForms_.clear();
    reports::ph::F_RMapaRegistroPHV6 = nullptr;
}

void Module::exit() {
    if (released_) return;
    released_ = true;
    search::destroySearchDialogs();
    destroy(data::Global_Library);
}

}  // namespace norva::plugin
