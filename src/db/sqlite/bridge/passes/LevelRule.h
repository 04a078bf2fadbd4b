#pragma once

#include "db/sqlite/bridge/binding/BoundBlock.h"

namespace norva::db::sqlite::bridge {

// DUAL CONNECT BY LEVEL <= n as a row generator: n must be the same for
// every row (ORA-03001 otherwise, as other CONNECT BY forms are) and is read
// as a number. The generator always yields level 1, as Oracle keeps the root
// row whatever the condition says.
void levelRule(BoundBlock& b);

}  // namespace norva::db::sqlite::bridge
