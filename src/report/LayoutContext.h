#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include <QDateTime>

#include "report/Design.h"
#include "report/DisplayFormat.h"
#include "report/Handlers.h"
#include "report/PageModel.h"
#include "report/Pipeline.h"
#include "report/TextMeasurer.h"

namespace norva::report {

// Before-print events that loaded data (replaced the rows of a pipeline)
// while one block was laid out, by the printing they belong to, with every
// pipeline's generation right after. When the block is laid out again (a
// trial on a scratch page, then where it lands) such an event is not run
// again while no data has been replaced since: it would only load the same
// rows again.
struct EventMemo {
    std::map<std::string, std::vector<quint64>> loaded;
};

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
    // The memo of the block being laid out (none outside one) and the key of
    // the printing that holds what is laid out now.
    EventMemo* memo = nullptr;
    std::string memoPrefix{};
    // A header is being printed again above what continues from an earlier
    // page or column.
    bool repeatingHeader = false;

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
inline void cutBack(Page& page, PageMark mark) {
    page.ops.resize(mark.ops);
    page.bands.resize(mark.bands);
}

}  // namespace norva::report
