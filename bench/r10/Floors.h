#pragma once

#include <chrono>
#include <string>
#include <vector>

#include <QString>

#include "TimingDriver.h"
#include "report/PageModel.h"
#include "report/TextMeasurer.h"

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

// The finished pages drawn by the least a Qt PDF needs: a QPdfWriter and a
// QPainter drawing the glyph runs the engine shaped during layout (fetched
// from `measurer` before the clock starts), each box and line, in one thread,
// with no PDF/A identification, metadata or joining. What writing these
// pages costs any Qt program that has the same shaped texts.
std::chrono::nanoseconds writeBarePdf(const report::Document& doc, report::TextMeasurer& measurer, const QString& path);

}  // namespace norva::bench
