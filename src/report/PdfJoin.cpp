// The pointer type qpdf hands out is std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4

#include <exception>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "report/PdfPages.h"
#include "report/ReportError.h"

namespace norva::report {

namespace {

std::string rawBytes(QPDFObjectHandle stream) {
    if (!stream.isStream()) return {};
    const std::shared_ptr<Buffer> data = stream.getRawStreamData();
    return std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
}

// What makes two embedded fonts one: the same font program, glyph widths,
// glyph set and text mapping, byte for byte. Empty for a font of another
// kind than the composite fonts the PDF writer embeds: never shared.
std::string fontIdentity(QPDFObjectHandle font) {
    if (!font.isDictionary() || !font.getKey("/Subtype").isNameAndEquals("/Type0")) return {};
    QPDFObjectHandle descendants = font.getKey("/DescendantFonts");
    if (!descendants.isArray() || descendants.getArrayNItems() != 1) return {};
    QPDFObjectHandle cid = descendants.getArrayItem(0);
    QPDFObjectHandle descriptor = cid.getKey("/FontDescriptor");
    if (!descriptor.isDictionary()) return {};
    QPDFObjectHandle program = descriptor.getKey("/FontFile2");
    if (!program.isStream()) return {};
    return font.getKey("/BaseFont").unparse() + '\n' + cid.getKey("/W").unparse() + '\n' + rawBytes(program) + '\n' +
           rawBytes(descriptor.getKey("/CIDSet")) + '\n' + rawBytes(font.getKey("/ToUnicode"));
}

QPDFObjectHandle pageFonts(QPDFObjectHandle page) {
    QPDFObjectHandle resources = page.getKey("/Resources");
    return resources.isDictionary() ? resources.getKey("/Font") : QPDFObjectHandle::newNull();
}

// The fonts a part's pages share with the first part: the first part's own
// copy of each, found once per font of the part.
class SharedFonts {
public:
    void addFirstPartFont(QPDFObjectHandle font) { byIdentity_.emplace(fontIdentity(font), font); }

    // Points the page's fonts at the first part's copy of each, where it has one.
    void use(QPDFObjectHandle page) {
        QPDFObjectHandle fonts = pageFonts(page);
        if (!fonts.isDictionary()) return;
        for (const std::string& name : fonts.getKeys()) {
            QPDFObjectHandle font = fonts.getKey(name);
            // A font written in the page itself has no number to be known by.
            if (!font.isIndirect()) {
                fonts.replaceKey(name, sharedCopy(font));
                continue;
            }
            auto known = replacements_.find(font.getObjGen());
            if (known == replacements_.end()) known = replacements_.emplace(font.getObjGen(), sharedCopy(font)).first;
            fonts.replaceKey(name, known->second);
        }
    }

private:
    QPDFObjectHandle sharedCopy(QPDFObjectHandle font) const {
        const auto it = byIdentity_.find(fontIdentity(font));
        return it != byIdentity_.end() && !it->first.empty() ? it->second : font;
    }

    std::map<std::string, QPDFObjectHandle> byIdentity_;
    std::map<QPDFObjGen, QPDFObjectHandle> replacements_;
};

std::unique_ptr<QPDF> readPart(const QByteArray& bytes, size_t index) {
    auto pdf = std::make_unique<QPDF>();
    pdf->setSuppressWarnings(true);
    const std::string name = "part " + std::to_string(index + 1);
    pdf->processMemoryFile(name.c_str(), bytes.constData(), static_cast<size_t>(bytes.size()));
    return pdf;
}

void setDocumentInformation(QPDF& pdf, const PdfMetadata& meta) {
    QPDFObjectHandle info = QPDFObjectHandle::newDictionary();
    for (const auto& [key, value] : meta.infoEntries())
        info.replaceKey("/" + key.toStdString(), QPDFObjectHandle::newUnicodeString(value.toStdString()));
    pdf.getTrailer().replaceKey("/Info", pdf.makeIndirectObject(info));
}

}  // namespace

QByteArray finishPdf(const std::vector<QByteArray>& parts, bool glyphPages, const PdfMetadata& meta,
                     const QString& target) {
    try {
        // Every part stays open until the file is written: the streams of
        // the pages taken from it are read only then.
        std::vector<std::unique_ptr<QPDF>> read;
        for (size_t i = 0; i < parts.size(); ++i) read.push_back(readPart(parts[i], i));
        QPDF& head = *read.front();
        QPDFPageDocumentHelper pages(head);

        SharedFonts sharedFonts;
        if (glyphPages) {
            // The glyph page holds every font of the document.
            if (pages.getAllPages().empty()) throw std::runtime_error("the first part has no page");
            QPDFPageObjectHelper glyphPage = pages.getAllPages().front();
            QPDFObjectHandle fonts = pageFonts(glyphPage.getObjectHandle());
            if (fonts.isDictionary())
                for (const std::string& name : fonts.getKeys()) sharedFonts.addFirstPartFont(fonts.getKey(name));
            pages.removePage(glyphPage);
        }
        for (size_t i = 1; i < read.size(); ++i) {
            std::vector<QPDFPageObjectHelper> partPages = QPDFPageDocumentHelper(*read[i]).getAllPages();
            for (size_t p = glyphPages ? 1 : 0; p < partPages.size(); ++p) {
                QPDFObjectHandle page = head.copyForeignObject(partPages[p].getObjectHandle());
                sharedFonts.use(page);
                pages.addPage(QPDFPageObjectHelper(page), false);
            }
        }
        setDocumentInformation(head, meta);

        QPDFWriter writer(head);
        writer.setOutputMemory();
        // The streams stay as the PDF writer made them: compressing them
        // again would cost what the second thread saved.
        writer.setStreamDataMode(qpdf_s_preserve);
        writer.write();
        const std::shared_ptr<Buffer> joined = writer.getBufferSharedPointer();
        return QByteArray(reinterpret_cast<const char*>(joined->getBuffer()),
                          static_cast<qsizetype>(joined->getSize()));
    } catch (const std::bad_alloc&) {
        throw;  // the programs' own "memória insuficiente"
    } catch (const std::exception& e) {
        throw FileError(FileError::Action::Write, target,
                        QStringLiteral("the PDF could not be completed: %1").arg(QString::fromUtf8(e.what())));
    }
}

}  // namespace norva::report
