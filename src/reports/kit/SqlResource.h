#pragma once

#include "data/SqlResource.h"

namespace norva::reports::kit {

// A report reads its statements as the data module reads its own: plain
// .sql files compiled into the module.
using data::lerSql;
using data::textoSql;

}  // namespace norva::reports::kit
