#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <QString>

#include "TimingDriver.h"
#include "report/PageModel.h"

namespace norva::bench {

// The report's statements as SQLite itself runs them: each distinct one,
// translated beforehand (not timed), prepared, bound and stepped to its last
// row on a connection of its own that has only the Oracle functions and the
// host routines registered. `setup` (what the session ran before the report,
// its language settings and company) runs first, untimed.
struct PlainReplay {
    std::chrono::nanoseconds took{0};
    size_t statements = 0;  // distinct ones
};
PlainReplay replayInPlainSqlite(const std::string& databasePath, const std::string& userName,
                                const std::vector<SentStatement>& setup, const std::vector<SentStatement>& sent);

// The finished pages drawn by the least a PDF needs: a QPdfWriter and a
// QPainter placing each text in one font per size and each box and line,
// with none of the engine's fitting, fonts or colours. What writing any PDF
// of these pages costs.
std::chrono::nanoseconds writeMinimalPdf(const report::Document& doc, const QString& path);

}  // namespace norva::bench
