#!/usr/bin/python3
"""The PDF/A checker must see each rule broken: a small PDF/A-1b file is
written here object by object, and each case breaks one rule of it. The
clean file must pass; every other must fail naming the rule.

  check_pdfa_selftest.py [OLD_WRITER]

OLD_WRITER, when given, is a program that writes a PDF as the report engine
wrote it before PDF/A (a plain PDF 1.4 writer, a half-transparent fill): its
PDF must fail on its missing metadata and output intent and on the
transparency."""

import os
import subprocess
import sys
import tempfile
import unittest
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
CHECKER = os.path.join(HERE, "check_pdfa.py")
OLD_WRITER = sys.argv.pop(1) if len(sys.argv) > 1 and not sys.argv[1].startswith("-") else None

XMP = """<?xpacket begin="\ufeff" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">{title}</rdf:li></rdf:Alt></dc:title>
<dc:creator><rdf:Seq><rdf:li>QUALIDADE</rdf:li></rdf:Seq></dc:creator>
</rdf:Description>
<rdf:Description rdf:about="" xmlns:xmp="http://ns.adobe.com/xap/1.0/" xmp:CreateDate="{created}"/>
<rdf:Description rdf:about="" xmlns:pdfaid="http://www.aiim.org/pdfa/ns/id/">
<pdfaid:part>{part}</pdfaid:part><pdfaid:conformance>B</pdfaid:conformance>
</rdf:Description></rdf:RDF></x:xmpmeta>
<?xpacket end="w"?>"""


def stream(attrs, data):
    data = data if isinstance(data, bytes) else data.encode("utf-8")
    return b"<< %s /Length %d >>\nstream\n" % (attrs.encode(), len(data)) + data + b"\nendstream"


class PdfA:
    """A one-page PDF/A-1b file, its objects as text to be changed."""

    def __init__(self):
        self.header = b"%PDF-1.4\n%\xe2\xe3\xcf\xd3\n"
        self.xmp = dict(title="Report", created="2025-06-02T14:30:05-03:00", part="1")
        self.info = "/Title (Report) /Author (QUALIDADE) /CreationDate (D:20250602143005-03'00')"
        self.catalog = "/Type /Catalog /Pages 2 0 R /Metadata 3 0 R /OutputIntents [4 0 R]"
        self.metadata_attrs = "/Type /Metadata /Subtype /XML"
        self.compress_metadata = False
        self.page = ("/Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Contents 7 0 R "
                     "/Resources << /Font << /F1 8 0 R >> /ExtGState << /G1 << /Type /ExtGState "
                     "/CA 1 /ca 1 /SMask /None >> >> >>")
        self.descriptor = "/Type /FontDescriptor /FontName /QABCDE+LiberationSans /Flags 4 /FontFile2 11 0 R"
        self.trailer = "/ID [<0123456789abcdef0123456789abcdef> <0123456789abcdef0123456789abcdef>]"
        self.content_attrs = ""
        self.extra = []  # further objects, numbered from 13

    def objects(self):
        xmp = XMP.format(**self.xmp).encode("utf-8")
        metadata_attrs = self.metadata_attrs
        if self.compress_metadata:
            xmp, metadata_attrs = zlib.compress(xmp), metadata_attrs + " /Filter /FlateDecode"
        return [
            "<< %s >>" % self.catalog,
            "<< /Type /Pages /Kids [6 0 R] /Count 1 >>",
            stream(metadata_attrs, xmp),
            "<< /Type /OutputIntent /S /GTS_PDFA1 /OutputConditionIdentifier (sRGB) /DestOutputProfile 5 0 R >>",
            stream("/N 3", b"not a real profile, the checker does not read it"),
            "<< %s >>" % self.page,
            stream(self.content_attrs, "BT /F1 12 Tf 72 500 Td <0001> Tj ET"),
            "<< /Type /Font /Subtype /Type0 /BaseFont /LiberationSans /Encoding /Identity-H "
            "/DescendantFonts [9 0 R] >>",
            "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /LiberationSans "
            "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor 10 0 R >>",
            "<< %s >>" % self.descriptor,
            stream("", b"font program"),
            "<< %s >>" % self.info,
        ] + self.extra

    def write(self, path):
        objects = self.objects()
        out, offsets = bytearray(self.header), []
        for n, body in enumerate(objects, start=1):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % n + (body if isinstance(body, bytes) else body.encode()) + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
        out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
        out += b"trailer\n<< /Size %d /Root 1 0 R /Info 12 0 R %s >>\nstartxref\n%d\n%%%%EOF\n" % (
            len(objects) + 1, self.trailer.encode(), xref)
        with open(path, "wb") as f:
            f.write(out)


def run_checker(path):
    done = subprocess.run([sys.executable, CHECKER, path], capture_output=True, text=True, timeout=60)
    return done.returncode, done.stdout + done.stderr


def add_object(pdf, body):
    pdf.extra.append(body)
    return 12 + len(pdf.extra)


def second_copy_of_the_font(pdf):
    program = add_object(pdf, stream("", b"font program"))
    descriptor = add_object(pdf, "<< /Type /FontDescriptor /FontName /QFGHIJ+LiberationSans /Flags 4 "
                                 "/FontFile2 %d 0 R >>" % program)
    cid = add_object(pdf, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /LiberationSans "
                          "/CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> "
                          "/FontDescriptor %d 0 R >>" % descriptor)
    font = add_object(pdf, "<< /Type /Font /Subtype /Type0 /BaseFont /LiberationSans /Encoding /Identity-H "
                           "/DescendantFonts [%d 0 R] >>" % cid)
    pdf.page = pdf.page.replace("/F1 8 0 R", "/F1 8 0 R /F2 %d 0 R" % font)


def image_with_soft_mask(pdf):
    mask = add_object(pdf, stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
                                  "/BitsPerComponent 8", b"\x80"))
    image = add_object(pdf, stream("/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
                                   "/BitsPerComponent 8 /SMask %d 0 R" % mask, b"\x00\x00\xff"))
    pdf.page = pdf.page.replace("/ExtGState", "/XObject << /Im1 %d 0 R >> /ExtGState" % image)


def change(attribute, old, new):
    def apply(pdf):
        setattr(pdf, attribute, getattr(pdf, attribute).replace(old, new))
    return apply


def xmp(**values):
    return lambda pdf: pdf.xmp.update(values)


# (case, what breaks the rule, the rule the checker must name, a word of its message)
FAULTS = [
    ("PDF 1.5 header", change("header", b"1.4", b"1.5"), "header", "1.5"),
    ("no binary comment line", change("header", b"%\xe2\xe3\xcf\xd3\n", b""), "header", "binary"),
    ("no file identifier", change("trailer", "/ID", "/NotID"), "identifier", "/ID"),
    ("encrypted", change("trailer", "/ID", "/Encrypt << /Filter /Standard /V 1 /R 2 /P -4 /O <%s> /U <%s> >> /ID"
                         % ("00" * 32, "00" * 32)), "encryption", "encrypted"),
    ("no XMP", change("catalog", "/Metadata 3 0 R", ""), "metadata", "no XMP"),
    ("compressed XMP", lambda pdf: setattr(pdf, "compress_metadata", True), "metadata", "compressed"),
    ("PDF/A part 2", xmp(part="2"), "identification", "'2'"),
    ("title differs", xmp(title="Relatório"), "metadata", "Title"),
    ("subject only in the information", change("info", "/Title", "/Subject (R10) /Title"), "metadata", "Subject"),
    ("dates differ", xmp(created="2025-06-02T15:30:05-03:00"), "metadata", "CreationDate"),
    ("dates without time zone", lambda pdf: (xmp(created="2025-06-02T14:30:05")(pdf), change(
        "info", "-03'00'", "")(pdf)), "metadata", "no time zone"),
    ("no output intent", change("catalog", "/OutputIntents [4 0 R]", ""), "output intent", "GTS_PDFA1"),
    ("font not embedded", change("descriptor", "/FontFile2 11 0 R", ""), "fonts", "not embedded"),
    ("font embedded twice", second_copy_of_the_font, "fonts", "embedded 2 times"),
    ("simple font without descriptor", change("page", "/F1 8 0 R", "/F1 8 0 R /F3 << /Type /Font /Subtype "
                                              "/TrueType /BaseFont /Arial >>"), "fonts", "Arial"),
    ("constant alpha", change("page", "/ca 1", "/ca 0.5"), "transparency", "ca 0.5"),
    ("soft mask in a graphics state", change("page", "/SMask /None", "/SMask << /S /Luminosity >>"),
     "transparency", "soft mask"),
    ("image with a soft mask", image_with_soft_mask, "transparency", "soft mask"),
    ("blend mode", change("page", "/CA 1", "/CA 1 /BM /Multiply"), "transparency", "Multiply"),
    ("transparency group", change("page", "/Type /Page", "/Type /Page /Group << /S /Transparency /CS /DeviceRGB >>"),
     "transparency", "group"),
    ("JavaScript opening action", change("catalog", "/Type /Catalog", "/Type /Catalog /OpenAction << /S /JavaScript "
                                         "/JS (app.alert(1)) >>"), "JavaScript", "JavaScript action"),
    ("JavaScript in the name tree", change("catalog", "/Type /Catalog", "/Type /Catalog /Names << /JavaScript "
                                           "<< /Names [] >> >>"), "JavaScript", "name tree"),
    ("additional actions", change("page", "/Type /Page", "/Type /Page /AA << >>"), "JavaScript", "additional"),
    ("LZW stream", change("content_attrs", "", "/Filter /LZWDecode"), "LZW", "LZW"),
    ("stream in another file", change("content_attrs", "", "/F (conteudo.bin)"), "external reference", "file"),
    ("launch action", change("catalog", "/Type /Catalog", "/Type /Catalog /OpenAction << /S /Launch /F (a.exe) >>"),
     "external reference", "Launch"),
    ("embedded file", change("catalog", "/Type /Catalog", "/Type /Catalog /Names << /EmbeddedFiles << /Names [] >> >>"),
     "external reference", "embedded files"),
]


class CheckerSeesEachRule(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.TemporaryDirectory()
        self.addCleanup(self.dir.cleanup)

    def check(self, pdf):
        path = os.path.join(self.dir.name, "r.pdf")
        pdf.write(path)
        return run_checker(path)

    def test_the_clean_file_passes(self):
        status, out = self.check(PdfA())
        self.assertEqual(status, 0, out)
        self.assertIn("1 fonts, each embedded once", out)

    def test_each_broken_rule_is_named(self):
        for case, fault, rule, word in FAULTS:
            with self.subTest(case):
                pdf = PdfA()
                fault(pdf)
                status, out = self.check(pdf)
                self.assertEqual(status, 1, out)
                lines = [line for line in out.splitlines() if ": %s: " % rule in line]
                self.assertTrue(lines and any(word in line for line in lines), "%s\n%s" % (case, out))

    def test_what_is_not_a_pdf_file_is_refused(self):
        folder = os.path.join(self.dir.name, "pasta")
        os.mkdir(folder)
        fifo = os.path.join(self.dir.name, "fila")
        os.mkfifo(fifo)
        link = os.path.join(self.dir.name, "link.pdf")
        os.symlink(folder, link)
        text = os.path.join(self.dir.name, "texto.pdf")
        with open(text, "w") as f:
            f.write("not a pdf")
        for path, word in ((folder, "not a regular file"), (fifo, "not a regular file"),
                           (link, "symbolic link"), (text, "cannot be read")):
            with self.subTest(os.path.basename(path)):
                status, out = run_checker(path)
                self.assertEqual(status, 2, out)
                self.assertIn(word, out)

    @unittest.skipUnless(OLD_WRITER, "no old writer given")
    def test_a_pdf_of_the_old_writer_fails(self):
        path = os.path.join(self.dir.name, "antigo.pdf")
        subprocess.run([OLD_WRITER, path], check=True, timeout=60,
                       env=dict(os.environ, QT_QPA_PLATFORM="offscreen"))
        status, out = run_checker(path)
        self.assertEqual(status, 1, out)
        for rule in ("metadata", "output intent", "transparency"):
            self.assertIn(": %s: " % rule, out)


if __name__ == "__main__":
    unittest.main()
