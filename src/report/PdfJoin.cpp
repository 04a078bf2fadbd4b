// The pointer type qpdf hands out is std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4

#include <exception>
#include <memory>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "report/PdfPages.h"
#include "report/ReportError.h"

namespace norva::report {

QByteArray joinPdfs(const QByteArray& first, const QByteArray& second, const QString& target) {
    try {
        QPDF head;
        head.setSuppressWarnings(true);
        head.processMemoryFile("first part", first.constData(), static_cast<size_t>(first.size()));
        QPDF tail;
        tail.setSuppressWarnings(true);
        tail.processMemoryFile("second part", second.constData(), static_cast<size_t>(second.size()));

        QPDFPageDocumentHelper pages(head);
        for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(tail).getAllPages()) pages.addPage(page, false);

        QPDFWriter writer(head);
        writer.setOutputMemory();
        // The streams stay as the PDF writer made them: compressing them
        // again would cost what the second thread saved.
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.write();
        const std::shared_ptr<Buffer> joined = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(joined->getBuffer()),
                          static_cast<qsizetype>(joined->getSize()));
    } catch (const std::exception& e) {
        throw FileError(
            FileError::Action::Write, target,
            QStringLiteral("the two halves of the PDF could not be joined: %1").arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace norva::report
