#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include <QIODevice>
#include <QPainter>
#include <QString>

#include "report/PageModel.h"
#include "report/PdfGlyphPage.h"
#include "report/PdfMetadata.h"
#include "report/TextMeasurer.h"

namespace norva::report {

// Paints pages [first, last) of the model as one PDF/A-1b on `device`, with
// `meta` as its XMP metadata; `glyphPage`, when given, is painted first as a
// page of its own. `target` names the file in errors. Throws FileError.
void paintPdfPages(QIODevice& device, const Document& doc, size_t first, size_t last, TextMeasurer& measurer,
                   const PdfMetadata& meta, const DocumentGlyphs* glyphPage, const QString& target);

// The same into memory.
QByteArray paintPdfToMemory(const Document& doc, size_t first, size_t last, TextMeasurer& measurer,
                            const PdfMetadata& meta, const DocumentGlyphs* glyphPage, const QString& target);

// A painter, and the device it paints on, that are never destroyed while
// it paints. Ending a PDF painter writes the file's tail and can run out of
// memory; QPainter's destructor would then end it once more, and the
// device's destructor warn that it is being painted (which allocates too):
// an exception out of a destructor terminates the program. Here a failed end
// is reported by end(), and a painter a failure left active is let go with
// its device: their memory is the price of a clear "memória insuficiente"
// instead of an abort.
class SafePainter {
public:
    // Paints on `device`, which it owns; begin() as QPainter's.
    explicit SafePainter(QPaintDevice* device) : device_(device), painter_(std::make_unique<QPainter>()) {}
    ~SafePainter();
    SafePainter(const SafePainter&) = delete;
    SafePainter& operator=(const SafePainter&) = delete;

    bool begin() { return painter_->begin(device_.get()); }
    QPainter& operator*() { return *painter_; }
    // Ends the painting; rethrows what ending raised.
    void end();

private:
    void letGoIfActive();
    std::unique_ptr<QPaintDevice> device_;
    std::unique_ptr<QPainter> painter_;
};

// The PDFs `parts`, painted by paintPdfPages, as one file, their pages in
// order, with `meta` as its document information (the writer's own says
// less, and dates the file by its own clock). With `glyphPages`, every part
// begins with the glyph page of the same DocumentGlyphs: those pages go, and
// each font is kept once for all parts. Throws FileError naming `target`.
QByteArray finishPdf(const std::vector<QByteArray>& parts, bool glyphPages, const PdfMetadata& meta,
                     const QString& target);

}  // namespace norva::report
