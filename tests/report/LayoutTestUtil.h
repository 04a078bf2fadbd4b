#pragma once

#include <memory>

#include <QString>
#include <QStringList>

#include "report/Design.h"
#include "report/DesignJson.h"
#include "report/Engine.h"
#include "report/MemoryPipeline.h"

namespace norva::report::test {

// A design from JSON text, the fixed-metric measurer and a fixed clock, so a
// layout test states its numbers without depending on fonts or time.
struct LayoutRun {
    std::unique_ptr<Design> design;
    PipelineRegistry pipelines;
    HandlerRegistry handlers;
    FixedTextMeasurer measurer;

    explicit LayoutRun(const char* json) : design(parseDesign(QByteArray(json))) {}
    Document generate();
};

// Rows with one numbered column: FIELD = 1..n (plus a group column).
std::unique_ptr<MemoryPipeline> numberedRows(int n, const QString& field = QStringLiteral("N"));

std::vector<BandMark> marksOf(const Page& page, const QString& band);
// Texts printed by the element, in page order (top to bottom, then left to right).
QStringList textsOf(const Page& page, const QString& source);
QStringList textsOf(const Document& doc, const QString& source);
std::vector<QRect> boxesOf(const Page& page, const QString& source);

}  // namespace norva::report::test
