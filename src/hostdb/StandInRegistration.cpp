// Kept apart from the routines so that code which only needs the routines
// (the demo builder, tests on a bare SQLite handle) does not pull in the driver.
#include "db/sqlite/engine/StandIn.h"
#include "hostdb/HostRoutines.h"

namespace norva::hostdb {

void registerStandIn() { db::sqlite::registerStandInDriver(hostRoutines()); }

}  // namespace norva::hostdb
