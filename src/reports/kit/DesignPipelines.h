#pragma once

#include <QStringList>

#include "report/Design.h"
#include "report/Pipeline.h"

namespace norva::reports::kit {

// The pipelines a design names (its own and its subreports') that the
// registry does not hold, each once, in the design's order.
QStringList pipelinesAusentes(const report::Design& design, const report::PipelineRegistry& registradas);

}  // namespace norva::reports::kit
