/*
 * Lists the fixed plant sizes to be measured and supplies a database for each, built once and kept
 * in a cache directory. A build leaves a small text file with the production line's id beside the
 * database, and a later call reads that instead of building again.
 */
#include "Scenarios.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "hostdb/DemoFiles.h"

namespace norva::bench {

const std::vector<Scenario>& scenarios() {
    static const std::vector<Scenario> all = {
        {"S1", 3000, 20}, {"S2", 6000, 20}, {"S3", 3000, 40}, {"S4", 12000, 20}, {"S5", 3000, 100}};
    return all;
}

BuiltDay ensureDay(const Scenario& scenario, const std::string& cacheDir, bool rebuild) {
    namespace fs = std::filesystem;
    fs::create_directories(cacheDir);
    // The file name carries every option, so a changed scenario never reuses
    // another's database.
    const std::string stem =
        (fs::path(cacheDir) / (scenario.name + "-" + std::to_string(scenario.headsPerDay) + "h-" +
                               std::to_string(scenario.chambers) + "c-seed" + std::to_string(kSeed)))
            .string();
    // For S1 the stem ends in S1-3000h-20c-seed8431.
    const std::string linePath = stem + ".line";
    BuiltDay day{stem + ".connection", 0};
    if (!rebuild && fs::exists(stem + ".db") && fs::exists(day.connectionFile) && fs::exists(linePath)) {
        // A file that holds no number leaves the line at 0, and the day is built anew.
        std::ifstream(linePath) >> day.line;
        if (day.line > 0) return day;
    }
    hostdb::DemoRequest request;
    request.databasePath = stem + ".db";
    request.force = true;
    request.options.seed = kSeed;
    request.options.headsPerDay = scenario.headsPerDay;
    request.options.chambers = scenario.chambers;
    request.options.days = 1;
    request.options.firstDate = kDate;
    const hostdb::DemoFiles files = hostdb::createDemoDatabase(request);
    if (files.summary.lines.empty())
        throw std::runtime_error("the demo plant of " + scenario.name + " slaughtered on no line");
    day.connectionFile = files.connectionPath;
    day.line = static_cast<double>(files.summary.lines.front().id);
    // Written last, so a first build that breaks off earlier leaves no line file and is not
    // reused.
    std::ofstream(linePath) << files.summary.lines.front().id << '\n';
    return day;
}

}  // namespace norva::bench
