#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace norva::hostdb {

// A plant day may fill this many chambers; the chamber codes have room for it.
constexpr int kMaxDemoChambers = 100;

struct DemoOptions {
    uint64_t seed = 1;
    int headsPerDay = 120;  // per production line that slaughters
    int days = 2;
    int chambers = 6;  // active cooling chambers per company
    // "dd/mm/yyyy"; empty: the days end today, so the report form (which opens
    // on today's date) finds data at once.
    std::string firstDate;
};

struct DemoLine {
    int64_t id = 0;
    int company = 0;
    std::string description;
};

// What was built, including the secrets the connection and settings files
// need. The secrets exist only here and in those files; never print them.
struct DemoSummary {
    std::string userName;
    std::string userPassword;
    std::string rolePassword;     // role NORVA_USER
    std::string offlinePassword;  // user NORVA$PDV
    int defaultCompany = 0;
    std::vector<DemoLine> lines;     // lines that hold slaughter data
    std::vector<std::string> dates;  // slaughter dates, "dd/mm/yyyy"
    int64_t halfCarcasses = 0;
};

// Builds a demo plant in a new SQLite database at path (which must not exist):
// system tables with a demo user and role, the host schema and the data, in
// one transaction. The data depends only on the options; passwords are drawn
// anew for every database. Throws std::invalid_argument for bad options and
// std::runtime_error when the database cannot be written.
DemoSummary buildDemo(const std::string& path, const DemoOptions& options);

}  // namespace norva::hostdb
