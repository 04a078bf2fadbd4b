#pragma once

#include <string>

#include "hostdb/DemoPlant.h"

namespace norva::hostdb {

struct DemoRequest {
    std::string databasePath;  // ends in ".db"
    DemoOptions options;
    bool force = false;  // replace existing files
};

struct DemoFiles {
    std::string databasePath;    // absolute
    std::string connectionPath;  // NAME.connection: the host's connection text
    std::string settingsPath;    // NAME.settings: the module's own passwords
    DemoSummary summary;
};

// Builds the demo database and writes its connection and settings files
// beside it, both readable by their owner only. Everything is first written
// under a ".tmp" name and renamed into place at the end, so a failure leaves
// no half-written file behind. Refuses to replace an existing file unless
// request.force. Throws std::invalid_argument or std::runtime_error.
DemoFiles createDemoDatabase(const DemoRequest& request);

}  // namespace norva::hostdb
