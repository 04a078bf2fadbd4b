#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "reports/kit/ReportKind.h"

class QApplication;

namespace norva::plugin {

// Everything a report module keeps while it is loaded. Built when the
// library is loaded (in the load order the host relies on: mapping tables,
// data module, the two search dialogs, the date format) and torn down when it
// is unloaded. It plays the part of the module's application object: it owns
// the report forms that were opened without a modal session.
//
// At load it builds the report's form once and prepares its report, so a
// form that cannot be built, a statement the module lacks or a design that
// names data the form does not have is found then: the message goes to the
// standard error at once and every later call but LibExit raises it, so the
// host keeps running without the report.
class Module {
public:
    explicit Module(reports::kit::ReportKind kind);
    ~Module();

    static Module* instance();

    void syncConnection(const char* connectionText);
    void setCompany(double company);
    void openReport(bool modal);
    void exit();

private:
    void checkReport();
    void requireLoaded() const;
    // SetEmpresa and the report need the session that DBSyncXE opens.
    void requireConnection(const char* entryPoint) const;
    void ensureApplication();
    void releaseForms();
    // The host's application is about to quit or to go: the module's windows
    // must end while it still exists.
    void applicationEnding();
    static void applicationEndingRoutine();

    std::unique_ptr<QApplication> ownApplication_;
    // A window the user closes destroys itself; the pointer then reads null.
    std::vector<QPointer<QWidget>> nonModalForms_;
    bool released_ = false;
    bool applicationGone_ = false;
    // On the host's application: it outlives the module's code after
    // dlclose, so the module takes it back when it is destroyed.
    QMetaObject::Connection quitHook_;
    bool synced_ = false;  // DBSyncXE has handed over a connection text
    reports::kit::ReportKind kind_;
    std::string loadError_;  // what made the report unusable at load
};

}  // namespace norva::plugin
