#pragma once

#include <memory>
#include <string>

#include "data/EventLog.h"
#include "data/ModuleSettings.h"
#include "db/Connection.h"

namespace norva::data {

// The module's data module: owns the main connection every query runs on
// (DBXConnection), the second connection that stays closed here
// (SQLconectionThreads), the session set-up run after every connect, and the
// daily log writer. Created once at load; never shown.
class TGlobal_Library {
public:
    TGlobal_Library();
    ~TGlobal_Library();
    TGlobal_Library(const TGlobal_Library&) = delete;
    TGlobal_Library& operator=(const TGlobal_Library&) = delete;

    db::Connection SQLconectionThreads;
    db::Connection DBXConnection;

    bool ePDVOFFLine() const { return FePDVOFFLine; }
    void setEPDVOFFLine(bool on) { FePDVOFFLine = on; }

    void FormCreate();
    // Copies the ODBC settings onto the connection before it connects.
    void DBXConnectionBeforeConnect(db::Connection& sender);
    // Session set-up: role, language settings, company.
    void DBXConnectionAfterConnect(db::Connection& sender);
    // Parameters of the second connection, prepared just before it connects.
    void SQLconectionThreadsBeforeConnect(db::Connection& sender);
    void SetEmpresa(double codigo_empresa);
    void SaveLog(const std::string& msg, const std::string& Nome);

    // Settings are read from the settings file found for the connection's
    // server (see ModuleSettings::candidates) unless set here first.
    void setSettings(ModuleSettings settings);
    const ModuleSettings& settings();
    // Where SaveLog writes: the folder set here, else LOG_FOLDER of the
    // settings for the connection's server, else the host's "LogPDV" folder.
    void setLogFolder(std::string folder);
    std::string logFolder();

private:
    static void enableRole(db::Connection& sender, const ModuleSettings& settings);
    static double defaultCompany(const db::Connection& sender);

    bool FePDVOFFLine = false;
    bool settingsGiven_ = false;
    std::string settingsServer_;
    ModuleSettings settings_;
    std::string logFolder_;
};

// Created at load, destroyed by LibExit.
extern TGlobal_Library* Global_Library;

}  // namespace norva::data
