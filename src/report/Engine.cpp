#include "report/Engine.h"

#include "report/BandRun.h"
#include "report/ReportError.h"
#include "report/ReportFiller.h"

namespace norva::report {

namespace {

Mm100 placeFixedBand(LayoutContext& ctx, Band* band, Pipeline* pipe, Page& page, Mm100 x, Mm100 y, Mm100 avail)
{
    if (!band || !band->visible)
        return 0;
    BandRun run(ctx, *band, pipe, nullptr);
    if (!band->visible)
        return 0;
    const FillResult r = run.fill(page, x, y, avail, true);
    page.bands.push_back(BandMark{band->name, 0, QRect(x, y, ctx.root.page.printableWidth(), r.height)});
    return r.height;
}

void fillInPageCount(Document& doc)
{
    const QString token = pageCountToken();
    const QString count = QString::number(doc.pages.size());
    for (Page& page : doc.pages)
        for (DrawOp& op : page.ops)
            if (auto* text = std::get_if<TextOp>(&op); text && text->text.contains(token))
                text->text.replace(token, count);
}

}  // namespace

Document generate(Design& design, const PipelineRegistry& pipelines, const HandlerRegistry& handlers,
                  TextMeasurer& measurer, const EngineOptions& options)
{
    design.reindex();
    LayoutContext ctx{design, pipelines, handlers, measurer, options.format,
                      options.printTime.isValid() ? options.printTime : QDateTime::currentDateTime()};
    Document doc;
    doc.title = design.title.isEmpty() ? design.name : design.title;
    doc.created = ctx.printTime;

    ctx.fire(design.beforePrint, nullptr, nullptr, ctx.pipelineFor(design));
    ReportFiller body(ctx, design, true);
    const PageSetup& setup = design.page;
    for (;;) {
        if (static_cast<int>(doc.pages.size()) >= options.maxPages)
            throw ReportError(QStringLiteral("report \"%1\" passed %2 pages").arg(design.name).arg(options.maxPages));
        doc.pages.push_back(Page{setup.width, setup.height, {}, {}});
        Page& page = doc.pages.back();
        ctx.pageNumber = static_cast<int>(doc.pages.size());

        const Mm100 contentBottom = setup.height - setup.marginBottom;
        Mm100 top = setup.marginTop;
        top += placeFixedBand(ctx, design.pageHeader.get(), body.pipeline(), page, setup.marginLeft, top,
                              contentBottom - top);
        const Band* footer = design.pageFooter.get();
        const Mm100 footerHeight = footer && footer->visible ? footer->height : 0;
        const FillResult r = body.fill(page, 0, top, contentBottom - footerHeight, true);
        placeFixedBand(ctx, design.pageFooter.get(), body.pipeline(), page, setup.marginLeft,
                       contentBottom - footerHeight, footerHeight);
        if (r.status == FillResult::Finished)
            break;
    }
    fillInPageCount(doc);
    return doc;
}

}  // namespace norva::report
