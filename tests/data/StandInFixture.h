#pragma once

#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "SmallDemoPlant.h"
#include "data/StartUp.h"
#include "data/U_Global_Library.h"
#include "db/sqlite/engine/StandIn.h"
#include "hostdb/DemoFiles.h"
#include "hostdb/HostRoutines.h"

// A small demo plant built once for a test program, and a data module
// connected to it the way the host connects the module.
class StandInPlant {
public:
    static StandInPlant& instance() {
        static StandInPlant plant;
        return plant;
    }

    const norva::hostdb::DemoFiles& files() const { return files_; }

    // A data module whose connection carries the demo's server, user and
    // password; company as given ("" leaves the parameter out).
    std::unique_ptr<norva::data::TGlobal_Library> library(const std::string& company) const {
        auto lib = std::make_unique<norva::data::TGlobal_Library>();
        norva::data::applyConnection(lib->DBXConnection, {"sqlite:" + files_.databasePath, files_.summary.userName,
                                                          files_.summary.userPassword, company});
        return lib;
    }

    // Direct access for set-up the module cannot do (moving the server clock).
    void setClockOffset(double days) const {
        sqlite3* db = nullptr;
        sqlite3_open(files_.databasePath.c_str(), &db);
        norva::db::sqlite::admin::setClockOffset(db, days);
        sqlite3_close(db);
    }

private:
    StandInPlant() {
        norva::data::registerDrivers();
        char tmpl[] = "/tmp/norva-data-XXXXXX";
        folder_ = mkdtemp(tmpl);
        files_ = norva::test::createSmallDemoPlant(folder_, 6);
    }
    ~StandInPlant() { std::filesystem::remove_all(folder_); }

    std::filesystem::path folder_;
    norva::hostdb::DemoFiles files_;
};
