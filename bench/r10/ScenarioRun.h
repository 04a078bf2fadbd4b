#pragma once

#include <string>

namespace norva::bench {

// One report run in this process, as r10ph runs it, and the figures it gave.
struct RunRequest {
    std::string connectionFile;  // the demo's connection text
    double line = 0;             // ID_LINHA_PRODUCAO
    std::string date;            // dd/mm/yyyy
    std::string pdfPath;
    int delayMicros = 0;          // the stand-in's per-statement delay
    bool floors = false;          // also measure the statement and PDF floors and the preview
    bool listStatements = false;  // with floors: print each statement's count on stderr
    bool preview = false;         // also time the preview from a click on Visualiza
};

struct RunFigures {
    double wallMs = 0;     // the whole run, from the button to the closed PDF
    double dbMs = 0;       // inside the database driver, whole run
    double prepareMs = 0;  // before layout: filters, openings, half carcasses
    double layoutMs = 0;   // layout, without the database time inside it
    double pdfMs = 0;      // after layout: painting and writing the PDF
    double xlsxMs = 0;     // writing the same day as a workbook, from the data already read
    long long statements = 0;
    long long openings = 0;
    long long pages = 0;
    long long peakRssKb = 0;  // of this process, at its end
    // Floors (when asked for).
    double statementFloorMs = 0;
    long long distinctStatements = 0;
    double pdfFloorMs = 0;
    double pdfTwoThreadsMs = 0;     // the finished pages as the programs write them, on two threads
    double plainSqliteFloorMs = 0;  // the distinct statements, translated, in plain SQLite
    double minimalPdfFloorMs = 0;   // the same pages through a bare QPdfWriter
    // The preview from the click on Visualiza: page 1 shown, every page laid out.
    double previewFirstPageMs = 0;
    double previewAllPagesMs = 0;
    long long previewStatements = 0;  // sent from the click until every page was laid out

    std::string toLine() const;  // "key=value ..." for the parent process
    static RunFigures fromLine(const std::string& line);
};

// Needs a QApplication. Throws on any failure of the run.
RunFigures runScenario(const RunRequest& request);

}  // namespace norva::bench
