// norva-report-render: lays out a report design over CSV or JSON data and
// writes PDF, PNG pages or an archive; how a layout is tried without a
// database.
#include <cstdio>
#include <memory>
#include <stdexcept>

#include <QFileInfo>
#include <QGuiApplication>

#include "CommandLine.h"
#include "FileErrorText.h"
#include "ImageThreads.h"
#include "ProgramStart.h"
#include "RenderOptions.h"
#include "VersaoDoPrograma.h"
#include "report/DesignFonts.h"
#include "report/DesignJson.h"
#include "report/Engine.h"
#include "report/FitCheck.h"
#include "report/Output.h"
#include "report/OutputTarget.h"
#include "report/ReportError.h"
#include "report/TableFiles.h"

namespace {

void print(FILE* to, const QString& text) { std::fputs(text.toLocal8Bit().constData(), to); }

int render(const RenderOptions& o) {
    using namespace norva::report;
    // Before any work: an output name taken by a link or a special file.
    if (!o.pdf.isEmpty()) checkOutputTarget(o.pdf);
    if (!o.archive.isEmpty()) checkOutputTarget(o.archive);
    if (!o.pngBase.isEmpty()) checkPageSetTarget(QFileInfo(o.pngBase).path(), QFileInfo(o.pngBase).fileName());
    auto design = loadDesign(o.design);
    checkDesignFonts(*design);
    std::vector<std::unique_ptr<MemoryPipeline>> tables;
    PipelineRegistry pipelines;
    for (const auto& [name, file] : o.data) {
        tables.push_back(readTableFile(file));
        pipelines.add(name, tables.back().get());
    }
    HandlerRegistry handlers;
    handlers.setIgnoreUnbound(true);
    EngineOptions options;
    options.printTime = o.printTime;
    const Document doc = generate(*design, pipelines, handlers, QtTextMeasurer::shared(), options);
    if (!o.pdf.isEmpty()) writePdf(doc, o.pdf);
    if (!o.pngBase.isEmpty()) writePngPages(doc, o.pngBase, o.dpi);
    if (!o.archive.isEmpty()) writeArchive(doc, o.archive);
    if (norva::apps::talksOnSuccess(o.verbose)) print(stdout, QStringLiteral("%1 page(s)\n").arg(doc.pages.size()));
    const auto cut = checkFit(doc, QtTextMeasurer::shared());
    for (const CutText& c : cut)
        print(stderr, QStringLiteral("norva-report-render: warning: text cut on %1\n").arg(describe(c)));
    if (!cut.empty() && o.checkFit) {
        print(stderr,
              QStringLiteral("norva-report-render: %1 text(s) do not fit their box (--check-fit)\n").arg(cut.size()));
        return 3;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // A command-line tool: no display needed.
    norva::apps::hardenProcess();
    norva::apps::useNoDisplay();
    QGuiApplication app(argc, argv);
    RenderOptions options;
    try {
        options = parseRenderOptions(QGuiApplication::arguments().mid(1));
    } catch (const std::invalid_argument& e) {
        print(stderr, QStringLiteral("norva-report-render: %1\n\n%2").arg(QString::fromUtf8(e.what()), renderUsage()));
        return norva::apps::kExitUsage;
    }
    if (options.help) {
        print(stdout, renderUsage() + QLatin1Char('\n') + norva::report::designFormatHelp());
        return 0;
    }
    if (options.version) {
        print(stdout, QString::fromStdString(norva::apps::versaoDoPrograma("norva-report-render")) + '\n');
        return 0;
    }
    if (!options.pngBase.isEmpty() && !norva::apps::startImageThreads()) {
        print(stderr, QStringLiteral("norva-report-render: memória insuficiente; nada foi gravado\n"));
        return 1;
    }
    try {
        return render(options);
    } catch (const norva::report::FileError& e) {
        // Written whole or not at all: the text says so, since a user's
        // first worry is the file that was there before.
        print(stderr,
              QStringLiteral("norva-report-render: %1\n").arg(QString::fromStdString(norva::apps::portugueseText(e))));
        return 1;
    } catch (const std::bad_alloc&) {
        print(stderr, QStringLiteral("norva-report-render: memória insuficiente; nada foi gravado\n"));
        return 1;
    } catch (const std::exception& e) {
        print(stderr, QStringLiteral("norva-report-render: %1\n").arg(QString::fromUtf8(e.what())));
        return 1;
    }
}
