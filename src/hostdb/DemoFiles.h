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
// beside it, both readable by their owner only. The three are built in a
// hidden folder beside the database's folder and the folders are exchanged
// (the folder's other files hard-linked across), so the folder holds the old
// three or the new three, never a mix; where the folder cannot be swapped
// whole (it holds a subfolder, is another user's, ...) they are built under
// unpredictable temporary names beside their targets and renamed in. A
// failure leaves no half-written file behind. Refuses a link or a folder at
// any of the three names, and an existing file unless request.force. Throws
// std::invalid_argument or std::runtime_error.
DemoFiles createDemoDatabase(const DemoRequest& request);

}  // namespace norva::hostdb
