// A large plant's day: 20 chambers of 300 half carcasses (6,000 rows) in
// two-column tables, each chamber with its lot list, some destination lists
// wrapping to a second line: about 100 pages. Layout
// and PDF are timed apart; the peak memory of the process is reported.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <map>

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include "report/DesignJson.h"
#include "report/Engine.h"
#include "report/MemoryPipeline.h"
#include "report/Output.h"

namespace {

using namespace norva::report;

constexpr int kChambers = 20;
constexpr int kItemsPerChamber = 300;
constexpr int kLotsPerChamber = 10;

// The row builder wraps its index with a literal 9, the number of entries here; keep the two in
// step.
const char* const kDestinations[] = {"ABATE EUROPA", "CHINA",          "HILTON", "LISTA TRACES",   "RUSSIA",
                                     "CHILE",        "ARABIA SAUDITA", "EGITO",  "MERCADO INTERNO"};

// The report's data and the handlers that reopen the subreports' rows for
// each chamber opening, as the report form's band events do.
struct PlantDay {
    // The registry is given pointers to these members and the handlers capture `this`, so a
    // PlantDay must stay where it was built, neither copied nor moved.
    MemoryPipeline openings, items, lots;
    std::map<qlonglong, std::vector<MemoryPipeline::Row>> itemsOf, lotsOf;
    PipelineRegistry pipelines;
    HandlerRegistry handlers;

    PlantDay() {
        std::vector<MemoryPipeline::Row> rows;
        for (qlonglong c = 1; c <= kChambers; ++c) {
            // The values follow the column order given to openings.setData below. The last is a
            // count of heads: 300 half carcasses make 150.
            rows.push_back({c, QStringLiteral("CAMARA %1").arg(c), QStringLiteral("LINHA BOVINOS"),
                            QDateTime(QDate(2024, 3, 5), QTime(0, 0)), qlonglong(kItemsPerChamber / 2)});
            for (int i = 0; i < kItemsPerChamber; ++i) {
                QStringList status;
                // Gives one to four destinations in rotation: i = 3 takes entries 3 to 6, LISTA
                // TRACES to ARABIA SAUDITA. The longer lists are the ones that can wrap.
                for (int d = 0; d < 1 + (i % 4); ++d) status << QString::fromLatin1(kDestinations[(i + d) % 9]);
                // A new lot starts every 20 items, and the pH cycles from 5.40 to 6.00 in 13
                // steps.
                itemsOf[c].push_back({qlonglong(100 + i / 20), 5.4 + (i % 13) * 0.05, status.join(", ")});
            }
            for (int l = 0; l < kLotsPerChamber; ++l) lotsOf[c].push_back({qlonglong(100 + l)});
        }
        openings.setData({"ID_CAMARA", "DESCRICAO_CAMARA", "DESCRICAO_LINHA", "DATA_ABATE", "TOTAL_CABECAS_CAMARA"},
                         std::move(rows));
        // Sets the columns with no rows; the handlers below fill in the rows for each chamber.
        items.setData({"LOTE", "VALOR_PH", "STATUS"}, {});
        lots.setData({"LOTE"}, {});
        pipelines.add("openings", &openings);
        pipelines.add("items", &items);
        pipelines.add("lots", &lots);
        handlers.setIgnoreUnbound(true);
        handlers.bind("openItems", [this](EventArgs& e) {
            // Selects by the chamber in the event's pipeline. The map keeps its rows, so the same
            // day can be laid out again; an id without an entry gives an empty list.
            items.setData({"LOTE", "VALOR_PH", "STATUS"}, itemsOf[e.pipeline->value("ID_CAMARA").toLongLong()]);
        });
        handlers.bind("openLots", [this](EventArgs& e) {
            lots.setData({"LOTE"}, lotsOf[e.pipeline->value("ID_CAMARA").toLongLong()]);
        });
        handlers.bind("colourItem", [](EventArgs& e) {
            const bool flagged = e.pipeline->value("VALOR_PH").toDouble() > 5.9;
            // Both colours are set for every item, because the element keeps what the previous one
            // left. Of the 13 pH steps only 5.95 and 6.00 are flagged.
            e.design.element("statusFrame")->fillColor = flagged ? qRgb(255, 0, 0) : qRgb(255, 255, 255);
            e.design.element("status")->color = flagged ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        });
    }

    Document layout(Design& design) {
        EngineOptions options;
        // A fixed print time keeps the output from depending on when the benchmark runs.
        options.printTime = QDateTime(QDate(2024, 3, 6), QTime(8, 0));
        return generate(design, pipelines, handlers, QtTextMeasurer::shared(), options);
    }
};

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Linux gives ru_maxrss in kilobytes. It is the high-water mark of the whole process, so a
    // benchmark run later also carries the peak of those before it.
    state.counters["peak_MB"] = usage.ru_maxrss / 1024.0;
}

void BM_Layout(benchmark::State& state) {
    auto design = loadDesign(QStringLiteral(NORVA_REPORT_DESIGN));
    PlantDay day;
    size_t pages = 0, ops = 0;
    // Loading the design and building the day stay outside the timed loop, which covers the
    // layout, the counting and the release of the document.
    for (auto _ : state) {
        const Document doc = day.layout(*design);
        pages = doc.pages.size();
        // Reset in each iteration so that the counter reports one document, not the sum over
        // iterations.
        ops = 0;
        for (const Page& p : doc.pages) ops += p.ops.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = double(pages);
    state.counters["draw_ops"] = double(ops);
    state.counters["rows"] = kChambers * kItemsPerChamber;
    reportPeakMemory(state);
}
BENCHMARK(BM_Layout)->Unit(benchmark::kMillisecond);

void BM_Pdf(benchmark::State& state) {
    auto design = loadDesign(QStringLiteral(NORVA_REPORT_DESIGN));
    PlantDay day;
    const Document doc = day.layout(*design);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("plant-day.pdf"));
    // The layout was done once above, so only PDF writing is timed. Each iteration writes to the
    // same path, and the size is read before `dir` removes the folder.
    for (auto _ : state) writePdf(doc, path);
    state.counters["pages"] = double(doc.pages.size());
    state.counters["pdf_kB"] = QFileInfo(path).size() / 1024.0;
    reportPeakMemory(state);
}
BENCHMARK(BM_Pdf)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, which leaves the benchmark flags for Initialize.
    // QGuiApplication keeps a reference to this count, so it must outlive `app`.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
