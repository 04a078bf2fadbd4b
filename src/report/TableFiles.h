#pragma once

#include <memory>

#include <QString>

#include "report/MemoryPipeline.h"

namespace norva::report {

// Rows for a pipeline from a file, so a layout can be tried without a
// database. Throws ReportError naming the file and line of a fault.
//
// CSV: the first line names the fields; "," or ";" separates (whichever the
// first line uses); fields may be quoted with "" for a quote inside.
// JSON: a list of objects; the fields are all their keys (in name order:
// a JSON object keeps no order).
// In both, whole numbers read as integers, numbers with a "." as decimals,
// "yyyy-mm-dd" and "yyyy-mm-ddThh:mm:ss" as date-times, an empty CSV field
// and JSON null as NULL, anything else as text.
std::unique_ptr<MemoryPipeline> readCsvRows(const QString& path);
std::unique_ptr<MemoryPipeline> readJsonRows(const QString& path);
// By the file's extension (.csv or .json).
std::unique_ptr<MemoryPipeline> readTableFile(const QString& path);

// How a CSV field (or JSON string) is typed, as described above.
QVariant typedValue(const QString& text);

}  // namespace norva::report
