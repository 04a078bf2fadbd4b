#pragma once

#include <QDateTime>

#include "report/Design.h"
#include "report/DisplayFormat.h"
#include "report/Handlers.h"
#include "report/PageModel.h"
#include "report/Pipeline.h"
#include "report/TextMeasurer.h"

namespace norva::report {

struct EngineOptions {
    FormatSettings format;
    QDateTime printTime;   // invalid: the clock at generation
    int maxPages = 100000; // a guard against runaway data, not a layout rule
};

// Lays out a design over its pipelines into a page model: page header first
// and page footer last on every page, the body in between, and page counts
// filled in once the last page is known.
Document generate(Design& design, const PipelineRegistry& pipelines, const HandlerRegistry& handlers,
                  TextMeasurer& measurer, const EngineOptions& options = {});

}  // namespace norva::report
