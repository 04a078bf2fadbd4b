#pragma once

#include <cstddef>
#include <memory>

#include <QIODevice>
#include <QPainter>
#include <QString>

#include "report/PageModel.h"
#include "report/TextMeasurer.h"

namespace norva::report {

// Paints pages [first, last) of the model as one PDF on `device`, with the
// document's title. `target` names the file in errors. Throws FileError.
void paintPdfPages(QIODevice& device, const Document& doc, size_t first, size_t last, TextMeasurer& measurer,
                   const QString& target);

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

// The PDF `second` appended page by page to the PDF `first`: the document
// keeps the first one's title and dates. Throws FileError naming `target`.
QByteArray joinPdfs(const QByteArray& first, const QByteArray& second, const QString& target);

}  // namespace norva::report
