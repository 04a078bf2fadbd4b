#pragma once

#include <unordered_map>

#include <QDateTime>

#include "report/Design.h"
#include "report/DisplayFormat.h"
#include "report/Handlers.h"
#include "report/PageModel.h"
#include "report/Pipeline.h"
#include "report/TextMeasurer.h"

namespace norva::report {

// What every part of one layout run shares: the root design, data, handlers,
// the text measurer, the clock and the page being filled.
struct LayoutContext {
    Design& root;
    const PipelineRegistry& pipelines;
    const HandlerRegistry& handlers;
    TextMeasurer& measurer;
    FormatSettings format;
    QDateTime printTime;
    int pageNumber = 0;
    // How often a laid-out text showed the page number: a block laid out on
    // one page may be placed on another only when it showed none.
    int pageNumberReads = 0;

    // Runs the handler bound under `name` (nothing when the name is empty).
    void fire(const QString& name, Band* band, Element* element, Pipeline* pipeline) const;
    Pipeline* pipelineFor(const Design& design) const;
};

// Running values of the calc elements of one (sub)report.
using CalcValues = std::unordered_map<const Element*, double>;

// Where a page's operation and band lists stood, to cut back to.
struct PageMark {
    size_t ops = 0;
    size_t bands = 0;
};

inline PageMark markOf(const Page& page) { return {page.ops.size(), page.bands.size()}; }
inline void cutBack(Page& page, PageMark mark)
{
    page.ops.resize(mark.ops);
    page.bands.resize(mark.bands);
}

}  // namespace norva::report
