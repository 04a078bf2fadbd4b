// The pointer type qpdf hands out is std::shared_ptr throughout.
#define POINTERHOLDER_TRANSITION 4

#include "report/PdfMetadata.h"

#include <qpdf/QPDF.hh>

#include <QTimeZone>

namespace norva::report {

namespace {

QString offsetText(const QDateTime& t, const QString& separator, const QString& after) {
    const int offset = t.offsetFromUtc() / 60;
    const QChar sign = offset < 0 ? QLatin1Char('-') : QLatin1Char('+');
    return sign + QStringLiteral("%1%2%3%4")
                      .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                      .arg(separator)
                      .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'))
                      .arg(after);
}

// XML 1.0 has no place for control characters, and a text of the day
// holding one would make the whole packet unreadable: they become spaces in
// the document information too, so that both still say the same.
QString withoutControls(QString text) {
    for (QChar& c : text)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) c = QLatin1Char(' ');
    return text;
}

QString xmlText(const QString& text) { return text.toHtmlEscaped(); }

QString languageAlternative(const QString& element, const QString& text) {
    return QStringLiteral("      <%1><rdf:Alt><rdf:li xml:lang=\"x-default\">%2</rdf:li></rdf:Alt></%1>\n")
        .arg(element, xmlText(text));
}

QString simple(const QString& element, const QString& text) {
    return QStringLiteral("      <%1>%2</%1>\n").arg(element, xmlText(text));
}

}  // namespace

QString pdfDate(const QDateTime& t) {
    return QStringLiteral("D:") + t.toString(QStringLiteral("yyyyMMddHHmmss")) +
           offsetText(t, QStringLiteral("'"), QStringLiteral("'"));
}

QString xmpDate(const QDateTime& t) {
    return t.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + offsetText(t, QStringLiteral(":"), QString());
}

PdfMetadata PdfMetadata::of(const Document& doc) {
    PdfMetadata m;
    m.title = withoutControls(doc.title);
    m.subject = withoutControls(doc.info.subject);
    m.keywords = withoutControls(doc.info.keywords);
    m.author = withoutControls(doc.info.author);
    m.creator = doc.info.creator.isEmpty() ? QStringLiteral("norva report engine") : withoutControls(doc.info.creator);
    m.producer = QStringLiteral("norva report engine (Qt %1, qpdf %2)")
                     .arg(QString::fromLatin1(qVersion()), QString::fromStdString(QPDF::QPDFVersion()));
    // A document made without a time is dated when it is written; either
    // way to the second, as a PDF date holds it.
    QDateTime created = doc.created.isValid() ? doc.created : QDateTime::currentDateTime();
    created = created.toOffsetFromUtc(created.offsetFromUtc());
    m.created = created.addMSecs(-created.time().msec());
    return m;
}

std::vector<std::pair<QByteArray, QString>> PdfMetadata::infoEntries() const {
    std::vector<std::pair<QByteArray, QString>> entries;
    const auto add = [&](const char* key, const QString& value) {
        if (!value.isEmpty()) entries.emplace_back(key, value);
    };
    add("Title", title);
    add("Author", author);
    add("Subject", subject);
    add("Keywords", keywords);
    add("Creator", creator);
    add("Producer", producer);
    add("CreationDate", pdfDate(created));
    add("ModDate", pdfDate(created));
    return entries;
}

QByteArray PdfMetadata::xmp() const {
    QString dc;
    if (!title.isEmpty()) dc += languageAlternative(QStringLiteral("dc:title"), title);
    if (!subject.isEmpty()) dc += languageAlternative(QStringLiteral("dc:description"), subject);
    if (!author.isEmpty())
        dc += QStringLiteral("      <dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>\n")
                  .arg(xmlText(author));
    QString pdf;
    if (!keywords.isEmpty()) pdf += simple(QStringLiteral("pdf:Keywords"), keywords);
    pdf += simple(QStringLiteral("pdf:Producer"), producer);
    const QString date = xmpDate(created);
    const QString xmp =
        simple(QStringLiteral("xmp:CreatorTool"), creator) + simple(QStringLiteral("xmp:CreateDate"), date) +
        simple(QStringLiteral("xmp:ModifyDate"), date) + simple(QStringLiteral("xmp:MetadataDate"), date);
    const QString packet = QStringLiteral(
                               "<?xpacket begin=\"\uFEFF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
                               "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                               "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                               "    <rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">\n"
                               "      <dc:format>application/pdf</dc:format>\n%1"
                               "    </rdf:Description>\n"
                               "    <rdf:Description rdf:about=\"\" xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\">\n%2"
                               "    </rdf:Description>\n"
                               "    <rdf:Description rdf:about=\"\" xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n%3"
                               "    </rdf:Description>\n"
                               "    <rdf:Description rdf:about=\"\" xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n"
                               "      <pdfaid:part>1</pdfaid:part>\n"
                               "      <pdfaid:conformance>B</pdfaid:conformance>\n"
                               "    </rdf:Description>\n"
                               "  </rdf:RDF>\n"
                               "</x:xmpmeta>\n"
                               "<?xpacket end=\"w\"?>")
                               .arg(dc, pdf, xmp);
    return packet.toUtf8();
}

}  // namespace norva::report
