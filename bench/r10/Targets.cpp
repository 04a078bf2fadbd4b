#include "Targets.h"

#include <cstdio>

namespace norva::bench {

namespace {

struct Target {
    std::string what;
    double measured = 0;
    double limit = 0;
    bool pass() const { return measured <= limit; }
};

std::string format(const char* pattern, double a, double b = 0, double c = 0) {
    char text[160];
    std::snprintf(text, sizeof text, pattern, a, b, c);
    return text;
}

std::vector<Target> targets(const Results& r) {
    std::vector<Target> list;
    const RunFigures* s1 = r.find("S1");
    const RunFigures* s2 = r.find("S2");
    const RunFigures* s3 = r.find("S3");
    const RunFigures* s4 = r.find("S4");
    const RunFigures* s5 = r.find("S5");
    if (!s1 || !s2 || !s3 || !s4 || !s5) {
        // A run that lost a scenario has met nothing.
        list.push_back({"every scenario ran", 1, 0});
        return list;
    }
    const double floor = s1->statementFloorMs + s1->pdfFloorMs;
    list.push_back({"S1 total / (statement floor + PDF floor)", s1->wallMs / floor, 1.5});
    list.push_back({"S2 total / S1 total", s2->wallMs / s1->wallMs, 2.2});
    list.push_back({"S3 total / S1 total", s3->wallMs / s1->wallMs, 1.3});
    list.push_back({"S4 total / S2 total", s4->wallMs / s2->wallMs, 2.1});
    list.push_back({"S5 total / S1 total", s5->wallMs / s1->wallMs, 1.6});
    // A fixed set per run and a few per opening, whatever the page breaks.
    std::vector<const NamedRun*> all;
    for (const NamedRun& run : r.runs) all.push_back(&run);
    all.push_back(&r.delayed);
    for (const NamedRun* run : all)
        list.push_back(
            {run->name + " statements (limit 20 + 6 x " + std::to_string(run->figures.openings) + " openings)",
             double(run->figures.statements), 20.0 + 6.0 * double(run->figures.openings)});
    // The preview reads the day's half carcasses in two parts: its own count.
    for (const auto& [name, f] :
         {std::pair<std::string, const RunFigures*>{"S1", s1}, {"S1+0.5ms", &r.delayed.figures}})
        list.push_back({name + " preview statements (limit 20 + 6 x " + std::to_string(f->openings) + " openings)",
                        double(f->previewStatements), 20.0 + 6.0 * double(f->openings)});
    list.push_back({"S1 with 0.5 ms per statement / S1", r.delayed.figures.wallMs / s1->wallMs, 1.3});
    list.push_back({"S2 peak memory, MB", s2->peakRssKb / 1024.0, 200});
    list.push_back({"S4 peak memory, MB", s4->peakRssKb / 1024.0, 250});
    // Both writing stages start from what the run already holds: the PDF
    // from the laid-out pages, the workbook from the day's rows.
    list.push_back({"S2 workbook writing / PDF writing", s2->xlsxMs / s2->pdfMs, 0.3});
    // The user waits from the click: the day's preparation counts.
    list.push_back({"S1 preview: page 1 shown after the click, ms", s1->previewFirstPageMs, 300});
    list.push_back({"S1+0.5ms preview: page 1 shown after the click, ms", r.delayed.figures.previewFirstPageMs, 400});
    return list;
}

}  // namespace

const RunFigures* Results::find(const std::string& name) const {
    for (const NamedRun& run : runs)
        if (run.name == name) return &run.figures;
    return nullptr;
}

void printResults(std::ostream& out, const Results& r) {
    out << "scenario   wall ms    db ms  prepare   layout      pdf     xlsx  stmts  open  pages  peak MB\n";
    auto row = [&](const NamedRun& run) {
        const RunFigures& f = run.figures;
        char line[200];
        std::snprintf(line, sizeof line, "%-9s %8.0f %8.0f %8.0f %8.0f %8.0f %8.0f %6lld %5lld %6lld %8.1f\n",
                      run.name.c_str(), f.wallMs, f.dbMs, f.prepareMs, f.layoutMs, f.pdfMs, f.xlsxMs, f.statements,
                      f.openings, f.pages, f.peakRssKb / 1024.0);
        out << line;
    };
    for (const NamedRun& run : r.runs) row(run);
    row(r.delayed);

    if (const RunFigures* s1 = r.find("S1")) {
        out << "\nS1 floors: statements "
            << format("%.0f ms (%.0f distinct statements run once)", s1->statementFloorMs,
                      double(s1->distinctStatements))
            << ", PDF of the finished pages " << format("%.0f ms", s1->pdfFloorMs) << '\n'
            << "           the same statements translated, in plain SQLite "
            << format("%.0f ms", s1->plainSqliteFloorMs) << ", the same pages through a bare PDF writer "
            << format("%.0f ms", s1->minimalPdfFloorMs) << '\n'
            << "           the finished pages on two threads, as r10ph writes them, "
            << format("%.0f ms", s1->pdfTwoThreadsMs) << '\n';
        out << "S1 preview from the click: page 1 after " << format("%.0f ms", s1->previewFirstPageMs)
            << ", all pages after " << format("%.0f ms", s1->previewAllPagesMs) << "; with 0.5 ms per statement "
            << format("%.0f ms", r.delayed.figures.previewFirstPageMs) << " and "
            << format("%.0f ms", r.delayed.figures.previewAllPagesMs) << '\n';
    }
    out << "\nTargets\n";
    for (const Target& t : targets(r))
        out << (t.pass() ? "  PASS  " : "  FAIL  ") << t.what << ": "
            << format("%.2f (limit %.2f)", t.measured, t.limit) << '\n';
}

bool allTargetsMet(const Results& results) {
    for (const Target& t : targets(results))
        if (!t.pass()) return false;
    return true;
}

}  // namespace norva::bench
