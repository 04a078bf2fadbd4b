#include "plugin/Module.h"
#include "plugin/ClockCheck.h"

#include <QApplication>
#include <QCoreApplication>
#include <QPixmapCache>
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <stdexcept>

#include "data/StartUp.h"
#include "data/U_Global_Library.h"
#include "data/U_NORVA7.h"
#include "db/Query.h"
#include "forms/C_Print_Form7.h"
#include "forms/MessageBox.h"
#include "forms/QtTranslation.h"
#include "json/MapeamentosJSON.h"
#include "reports/kit/ReportForm.h"
#include "search/SearchDialogs.h"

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

// The style caches pixmaps of each window's controls process-wide, up to
// Qt's limit (10 MB by default), under keys no later window meets again: a
// host that opens the report all day would hold that much for nothing. The
// entries are cheap to paint again, so they go with the window.
void forgetStylePixmaps() { QPixmapCache::clear(); }

}  // namespace

Module* Module::instance() { return g_module; }

Module::Module(reports::kit::ReportKind kind) : kind_(std::move(kind)) {
    g_module = this;
    // Called from the application's destructor, while widgets may still be
    // deleted: a host that ends without LibExit or dlclose, or that destroys
    // its application before unloading, must not leave windows to a module
    // unload that runs after the application is gone.
    qAddPostRoutine(&Module::applicationEndingRoutine);
    json::buildMappingTables();
    data::registerDrivers();
    ensureApplication();
    data::startDataModule();
    search::createSearchDialogs();
    checkReport();
}

void Module::checkReport() {
    try {
        std::unique_ptr<reports::kit::ReportForm> form(kind_.criarForm());
        form->prepararRelatorio();
    } catch (const std::exception& e) {
        loadError_ = "O módulo " + kind_.nome + " não pôde ser carregado: " + e.what();
    } catch (...) {
        loadError_ = "O módulo " + kind_.nome + " não pôde ser carregado: erro desconhecido ao montar o relatório.";
    }
    if (!loadError_.empty()) std::fprintf(stderr, "%s\n", loadError_.c_str());
}

Module::~Module() {
    if (!applicationGone_) {
        qRemovePostRoutine(&Module::applicationEndingRoutine);
        QObject::disconnect(quitHook_);
        releaseForms();
        if (!released_) exit();
        forms::stopTranslatingQt();
        ownApplication_.reset();
    } else {
        // The windows and dialogs went with the application; only what
        // holds no Qt object is left to release.
        released_ = true;
        data::TGlobal_Library* library = data::Global_Library;
        data::Global_Library = nullptr;
        delete library;
        (void)ownApplication_.release();
    }
    json::releaseMappingTables();
    g_module = nullptr;
}

void Module::applicationEndingRoutine() {
    if (g_module) g_module->applicationEnding();
}

void Module::applicationEnding() {
    releaseForms();
    search::destroySearchDialogs();
    forms::stopTranslatingQt();
    applicationGone_ = true;
}

void Module::ensureApplication() {
    if (QApplication::instance()) {
        // The host's own: windows go when it quits, not at a later unload.
        if (!quitHook_) {
            quitHook_ = QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp, [] {
                if (g_module && !g_module->applicationGone_) g_module->releaseForms();
            });
        }
        // The host's texts are its own: Qt speaks Portuguese in the module's
        // windows only, while one of them is active.
        forms::translateQtForModuleWindows();
        return;
    }
    ownApplication_ = std::make_unique<QApplication>(g_argc, g_argv);
    QApplication::setQuitOnLastWindowClosed(false);
    forms::translateQtForApplication();
}

void Module::requireLoaded() const {
    if (!loadError_.empty()) throw std::runtime_error(loadError_);
    if (applicationGone_)
        throw std::runtime_error("O módulo " + kind_.nome +
                                 " não pode mais abrir janelas: o aplicativo do sistema foi encerrado.");
    if (released_)
        throw std::runtime_error("O módulo " + kind_.nome + " já foi liberado (LibExit); carregue-o de novo.");
}

void Module::syncConnection(const char* connectionText) {
    requireLoaded();
    if (!connectionText) throw std::invalid_argument("DBSyncXE: o texto de conexão não foi informado (NULL).");
    ensureApplication();
    std::vector<std::string> notes;
    const auto values =
        data::ConnectionValues::parse(connectionText, data::ConnectionCharset::Locale, "DBSyncXE", &notes);
    data::checkServerName(values.server, "DBSyncXE");
    auto& c = data::Global_Library->DBXConnection;
    data::applyConnection(c, values);
    // The host's own log holds what was taken from an ambiguous text; once
    // the server is known, so that its settings can say where that log is.
    for (const std::string& note : notes) {
        try {
            data::Global_Library->SaveLog(note, {});
        } catch (const std::exception&) {}
    }
    synced_ = true;
    c.open();
}

void Module::requireConnection(const char* entryPoint) const {
    requireLoaded();
    if (!synced_)
        throw std::runtime_error(std::string(entryPoint) + ": o módulo " + kind_.nome +
                                 " ainda não está conectado ao banco de dados; "
                                 "o sistema deve chamar DBSyncXE antes.");
}

void Module::setCompany(double company) {
    requireConnection("SetEmpresa");
    // The data module's SetEmpresa: the same statement, after it checked
    // that the code names a company.
    data::Global_Library->SetEmpresa(company);
}

void Module::openReport(bool modal) {
    requireConnection(kind_.entrada.c_str());
    reports::kit::ReportForm* form = kind_.criarForm();
    if (kind_.abriu) kind_.abriu(form);
    db::DateTime server, local;
    try {
        server = data::ObterDataHoraServidor();
        local = db::DateTime::now();
    } catch (...) {
        delete form;  // the form's own destructor forgets it wherever it was kept
        throw;
    }
    if (!modal) {
        // Nothing outside the module refers to a non-modal window: closing it
        // gives back its datasets and laid-out pages at once instead of at
        // unload. Windows still open live until the module unloads.
        form->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(form, &QObject::destroyed, [] { forgetStylePixmaps(); });
        nonModalForms_.erase(std::remove(nonModalForms_.begin(), nonModalForms_.end(), nullptr), nonModalForms_.end());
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
    delete guard.data();
    forgetStylePixmaps();
}

void Module::releaseForms() {
    for (const QPointer<QWidget>& form : nonModalForms_) delete form.data();
    nonModalForms_.clear();
}

void Module::exit() {
    if (released_) return;
    released_ = true;
    // Windows still open stay until unload, but what they would run needs
    // the session and dialogs released here: the user is told, not left
    // clicking a dead window.
    for (const QPointer<QWidget>& form : nonModalForms_)
        if (auto* report = dynamic_cast<forms::TCF_Print_Form7*>(form.data())) report->moduleClosed();
    search::destroySearchDialogs();
    destroy(data::Global_Library);
}

}  // namespace norva::plugin
