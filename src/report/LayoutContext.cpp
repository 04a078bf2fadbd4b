/*
 * Resolves the handler and pipeline names a design carries: an empty name means nothing to do, and
 * an unknown one throws, except for handlers when unbound ones are ignored.
 */
#include "report/LayoutContext.h"

#include "report/ReportError.h"

namespace norva::report {

void LayoutContext::fire(const QString& name, Band* band, Element* element, Pipeline* pipeline) const {
    if (name.isEmpty()) return;
    const Handler* handler = handlers.find(name);
    if (!handler) {
        if (handlers.ignoreUnbound()) return;
        const QString owner = element ? element->name : band ? band->name : root.name;
        throw ReportError(QStringLiteral("handler \"%1\" of \"%2\" is not bound").arg(name, owner));
    }
    // The handler gets the live design, band and element, so what it changes there is what layout
    // reads afterwards.
    EventArgs args{root, band, element, pipeline, pageNumber};
    (*handler)(args);
}

Pipeline* LayoutContext::pipelineFor(const Design& design) const {
    if (design.pipeline.isEmpty()) return nullptr;
    Pipeline* p = pipelines.find(design.pipeline);
    if (!p)
        throw ReportError(
            QStringLiteral("report \"%1\": pipeline \"%2\" does not exist").arg(design.name, design.pipeline));
    return p;
}

}  // namespace norva::report
