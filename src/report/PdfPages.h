#pragma once

#include <cstddef>

#include <QIODevice>
#include <QString>

#include "report/PageModel.h"
#include "report/TextMeasurer.h"

namespace norva::report {

// Paints pages [first, last) of the model as one PDF on `device`, with the
// document's title. `target` names the file in errors. Throws FileError.
void paintPdfPages(QIODevice& device, const Document& doc, size_t first, size_t last, TextMeasurer& measurer,
                   const QString& target);

// The PDF `second` appended page by page to the PDF `first`: the document
// keeps the first one's title and dates. Throws FileError naming `target`.
QByteArray joinPdfs(const QByteArray& first, const QByteArray& second, const QString& target);

}  // namespace norva::report
