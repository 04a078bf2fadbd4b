#pragma once

#include <utility>
#include <vector>

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include "report/PageModel.h"

namespace norva::report {

// What a PDF of the document says about itself, once, so that its document
// information and its XMP metadata say the same: PDF/A readers hold one
// against the other.
struct PdfMetadata {
    QString title;
    QString subject;
    QString keywords;
    QString author;
    QString creator;
    QString producer;
    QDateTime created;  // to the second, with its offset from UTC

    static PdfMetadata of(const Document& doc);

    // The document information entries with a value, in PDF's own names
    // ("Title", "CreationDate", ...); texts as they are, dates as PDF dates.
    std::vector<std::pair<QByteArray, QString>> infoEntries() const;
    // The XMP packet: the same entries and the PDF/A-1b identification.
    QByteArray xmp() const;
};

// "D:20250602143005-03'00'"
QString pdfDate(const QDateTime& t);
// "2025-06-02T14:30:05-03:00"
QString xmpDate(const QDateTime& t);

}  // namespace norva::report
