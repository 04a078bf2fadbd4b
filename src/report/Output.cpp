#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "report/Output.h"
#include "report/OutputFile.h"
#include "report/OutputTarget.h"
#include "report/PagePainter.h"
#include "report/PdfPages.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

QPageLayout layoutFor(const Page& page) {
    const QPageSize size(QSizeF(unitsToMm(page.width), unitsToMm(page.height)), QPageSize::Millimeter);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

}  // namespace

void paintPdfPages(QIODevice& device, const Document& doc, size_t first, size_t last, TextMeasurer& measurer,
                   const QString& target) {
    // Writers on other threads share the fonts and the C library's time
    // zone: a writer starts (it takes the time) and ends (it reads the font
    // files to embed them) one at a time; only the painting runs alongside.
    static std::mutex setUpAndEmbedding;
    std::unique_lock lock(setUpAndEmbedding);
    QPdfWriter writer(&device);
    writer.setTitle(doc.title);
    writer.setCreator(QStringLiteral("norva report engine"));
    writer.setResolution(1200);
    if (first < last) writer.setPageLayout(layoutFor(doc.pages[first]));
    QPainter painter;
    if (!painter.begin(&writer))
        throw FileError(FileError::Action::Write, target, QStringLiteral("the PDF writer did not start"));
    const double pixelsPerMm = writer.resolution() / 25.4;
    lock.unlock();
    for (size_t i = first; i < last; ++i) {
        if (i > first) {
            writer.setPageLayout(layoutFor(doc.pages[i]));
            writer.newPage();
        }
        paintPage(painter, doc.pages[i], measurer, pixelsPerMm);
    }
    lock.lock();
    painter.end();
}

void writePdf(const Document& doc, const QString& path, TextMeasurer& measurer) {
    OutputFile file(path);
    file.open();
    // The writer reports no failed write: the file itself keeps count.
    paintPdfPages(file, doc, 0, doc.pages.size(), measurer, path);
    file.commit();
}

QStringList writePngPages(const Document& doc, const QString& basePath, int dpi, TextMeasurer& measurer) {
    const QFileInfo base(basePath);
    QDir folder = base.absoluteDir();
    const QString stem = base.fileName();
    const auto pageName = [&](size_t i) { return QStringLiteral("%1-%2.png").arg(stem).arg(i + 1); };
    checkPageSetTarget(folder.path(), stem);

    // The pages of a run go together: they are written into a hidden folder
    // beside their place and moved in only when every one is complete, so a
    // failure leaves the previous set as it was.
    QTemporaryDir staging(folder.filePath(QStringLiteral(".%1-pages-XXXXXX").arg(stem)));
    if (!staging.isValid())
        throw FileError(FileError::Action::Write, folder.filePath(pageName(0)), staging.errorString());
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
        try {
            OutputFile file(staging.filePath(pageName(i)));
            file.open();
            const bool encoded = image.save(&file, "PNG");
            file.commit();
            if (!encoded)
                throw FileError(FileError::Action::Write, file.path(), QStringLiteral("the PNG encoder failed"));
        } catch (const FileError& e) {
            throw FileError(e.action(), folder.filePath(pageName(i)), e.reason());
        }
    }

    QStringList files;
    for (size_t i = 0; i < doc.pages.size(); ++i) {
        const QString target = folder.filePath(pageName(i));
        checkOutputTarget(target);
        if (std::rename(QFile::encodeName(staging.filePath(pageName(i))).constData(),
                        QFile::encodeName(target).constData()) != 0)
            throw FileError(FileError::Action::Write, target, QString::fromLocal8Bit(std::strerror(errno)));
        files << target;
    }
    // Pages of an earlier, longer run are not this report's: they go.
    const QRegularExpression page(QStringLiteral("^%1-([0-9]+)\\.png$").arg(QRegularExpression::escape(stem)));
    for (const QString& name : folder.entryList({stem + QStringLiteral("-*.png")}, QDir::Files)) {
        const auto match = page.match(name);
        if (match.hasMatch() && match.captured(1).toULongLong() > doc.pages.size() && !folder.remove(name))
            throw FileError(FileError::Action::Write, folder.filePath(name),
                            QStringLiteral("an old page could not be removed"));
    }
    return files;
}

void printDocument(const Document& doc, QPrinter& printer, TextMeasurer& measurer) {
    if (doc.pages.empty()) return;
    printer.setDocName(doc.title);
    printer.setFullPage(true);
    const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
    const int last =
        printer.toPage() > 0 ? std::min<int>(printer.toPage(), int(doc.pages.size())) : int(doc.pages.size());
    if (first > last) return;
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
