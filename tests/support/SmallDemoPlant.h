#pragma once

#include <filesystem>

#include "hostdb/DemoFiles.h"

namespace norva::test {

// A one-day demo plant of two chambers on 10/12/2026, in FOLDER/plant.db with
// its connection and settings files beside it: small enough for any test
// that only needs a module or a host to connect somewhere real.
inline hostdb::DemoFiles createSmallDemoPlant(const std::filesystem::path& folder, int headsPerDay) {
    hostdb::DemoRequest request;
    request.databasePath = (folder / "plant.db").string();
    request.options.headsPerDay = headsPerDay;
    request.options.days = 1;
    request.options.chambers = 2;
    request.options.firstDate = "10/12/2026";
    return hostdb::createDemoDatabase(request);
}

}  // namespace norva::test
