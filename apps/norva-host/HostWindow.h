#pragma once

#include <QMainWindow>
#include <functional>

class ModuleLoader;

// The small stand-in for the plant's business system: a menu that opens the
// report, and a place to show what the module raised.
class HostWindow : public QMainWindow {
    Q_OBJECT
public:
    HostWindow(ModuleLoader& module, bool modal);

    // Runs a call into the module; an error is shown (and written to stderr)
    // and the host keeps running. Returns false when the call failed.
    bool call(const std::function<void()>& entry);
    bool failed() const { return failed_; }
    void setScripted(bool scripted) { scripted_ = scripted; }

public slots:
    void openReport();

private:
    ModuleLoader& module_;
    bool modal_;
    bool failed_ = false;
    bool scripted_ = false;
};
