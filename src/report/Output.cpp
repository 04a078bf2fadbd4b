#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "report/Output.h"
#include "report/PagePainter.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

QPageLayout layoutFor(const Page& page)
{
    const QPageSize size(QSizeF(unitsToMm(page.width), unitsToMm(page.height)), QPageSize::Millimeter);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void writePdf(const Document& doc, const QString& path, TextMeasurer& measurer)
{
    QPdfWriter writer(path);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("norva report engine"));
    writer.setResolution(1200);
    if (!doc.pages.empty())
        writer.setPageLayout(layoutFor(doc.pages.front()));
    QPainter painter;
    if (!painter.begin(&writer))
        throw ReportError(QStringLiteral("cannot write the PDF file \"%1\"").arg(path));
    const double pixelsPerMm = writer.resolution() / 25.4;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(layoutFor(doc.pages[i]));
            writer.newPage();
        }
        paintPage(painter, doc.pages[i], measurer, pixelsPerMm);
    }
    if (!painter.end())
        throw ReportError(QStringLiteral("cannot finish the PDF file \"%1\"").arg(path));
}

QStringList writePngPages(const Document& doc, const QString& basePath, int dpi, TextMeasurer& measurer)
{
    QStringList files;
    const double pixelsPerMm = dpi / 25.4;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const Page& page = doc.pages[i];
        QImage image(qRound(unitsToMm(page.width) * pixelsPerMm), qRound(unitsToMm(page.height) * pixelsPerMm),
                     QImage::Format_RGB32);
        image.setDotsPerMeterX(qRound(pixelsPerMm * 1000));
        image.setDotsPerMeterY(qRound(pixelsPerMm * 1000));
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            paintPage(painter, page, measurer, pixelsPerMm);
        }
        const QString file = QStringLiteral("%1-%2.png").arg(basePath).arg(i + 1);
        if (!image.save(file, "PNG"))
            throw ReportError(QStringLiteral("cannot write the image file \"%1\"").arg(file));
        files << file;
    }
    return files;
}

void printDocument(const Document& doc, QPrinter& printer, TextMeasurer& measurer)
{
    if (doc.pages.empty())
        return;
    printer.setDocName(doc.title);
    printer.setFullPage(true);
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last = printer.toPage() > 0 ? std::min<int>(printer.toPage(), int(doc.pages.size()))
                                          : int(doc.pages.size());
    if (first > last)
        return;
    printer.setPageLayout(layoutFor(doc.pages[size_t(first - 1)]));
    QPainter painter;
    if (!painter.begin(&printer))
        throw ReportError(QStringLiteral("cannot start printing on \"%1\"").arg(printer.printerName()));
    const double pixelsPerMm = printer.resolution() / 25.4;
    for (int n = first; n <= last; ++n) {
        if (n > first) {
            printer.setPageLayout(layoutFor(doc.pages[size_t(n - 1)]));
            printer.newPage();
        }
        paintPage(painter, doc.pages[size_t(n - 1)], measurer, pixelsPerMm);
    }
    painter.end();
}

}  // namespace norva::report
