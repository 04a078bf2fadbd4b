#!/usr/bin/python3
"""Checks a PDF against the PDF/A-1b rules a report of ours could break:

  - the header says PDF 1.4 at most, followed by a binary comment line;
  - no encryption, a file identifier in the trailer;
  - XMP metadata, not compressed, that says pdfaid:part 1 and conformance B
    and gives every entry of the document information the same value
    (Title, Author, Subject, Keywords, Creator, Producer, CreationDate,
    ModDate), dates with their time zone;
  - an output intent GTS_PDFA1 with its ICC profile;
  - every font embedded, and each font program once (a font embedded twice
    means parts of the file were painted with their own copies);
  - no transparency: no soft mask, no CA/ca below 1, no blend mode other than
    Normal, no transparency group;
  - no JavaScript and no additional actions, no LZW compression, no external
    references (external streams, reference XObjects, OPI, launch, remote
    go-to, import and submit actions, embedded files).

It is no full validator: what the PDF writer never makes (tagged structure,
annotations' appearances, colour spaces beyond the output intent's) is not
looked at. Needs python3-pdfminer.

  check_pdfa.py FILE.pdf     exit 0 when it passes, 1 naming each rule
                             broken, 2 when the file cannot be read
"""

import datetime
import os
import re
import stat
import sys
import xml.etree.ElementTree as ET

from pdfminer.pdfdocument import PDFDocument, PDFEncryptionError
from pdfminer.pdfparser import PDFParser
from pdfminer.pdftypes import PDFObjRef, PDFStream, resolve1
from pdfminer.psparser import PSLiteral
from pdfminer.utils import decode_text

MAX_BYTES = 1 << 30  # larger than any day's record: refused rather than read
PROBLEMS_PER_RULE = 5

NS = {
    "rdf": "http://www.w3.org/1999/02/22-rdf-syntax-ns#",
    "dc": "http://purl.org/dc/elements/1.1/",
    "xmp": "http://ns.adobe.com/xap/1.0/",
    "pdf": "http://ns.adobe.com/pdf/1.3/",
    "pdfaid": "http://www.aiim.org/pdfa/ns/id/",
}

# Document information entry -> its XMP property, as PDF/A-1 pairs them.
INFO_TO_XMP = [
    ("Title", "dc:title"),
    ("Author", "dc:creator"),
    ("Subject", "dc:description"),
    ("Keywords", "pdf:Keywords"),
    ("Creator", "xmp:CreatorTool"),
    ("Producer", "pdf:Producer"),
    ("CreationDate", "xmp:CreateDate"),
    ("ModDate", "xmp:ModifyDate"),
]
DATES = {"CreationDate", "ModDate"}

FORBIDDEN_ACTIONS = {"Launch", "GoToR", "GoToE", "ImportData", "SubmitForm", "ResetForm", "Movie", "Sound",
                     "Hide", "Rendition", "Trans", "SetOCGState", "JavaScript"}
LZW = {"LZWDecode", "LZW"}


def name(value):
    value = resolve1(value)
    return value.name if isinstance(value, PSLiteral) else None


def names(value):
    value = resolve1(value)
    if isinstance(value, list):
        return [name(v) for v in value]
    return [name(value)]


def text(value):
    value = resolve1(value)
    if isinstance(value, bytes):
        return decode_text(value)
    if isinstance(value, str):
        return value
    return None


class Report:
    def __init__(self):
        self.problems = {}

    def fail(self, rule, message):
        self.problems.setdefault(rule, []).append(message)

    def lines(self):
        out = []
        for rule, messages in self.problems.items():
            for message in messages[:PROBLEMS_PER_RULE]:
                out.append("%s: %s" % (rule, message))
            if len(messages) > PROBLEMS_PER_RULE:
                out.append("%s: ... and %d more" % (rule, len(messages) - PROBLEMS_PER_RULE))
        return out


# --- Dates -------------------------------------------------------------------

PDF_DATE = re.compile(r"D:(\d{4})(\d{2})?(\d{2})?(\d{2})?(\d{2})?(\d{2})?(Z|[+-]\d{2}'?\d{2}'?)?")
XMP_DATE = re.compile(r"(\d{4})(?:-(\d{2}))?(?:-(\d{2}))?(?:T(\d{2}):(\d{2})(?::(\d{2})(?:\.\d+)?)?)?"
                      r"(Z|[+-]\d{2}:\d{2})?$")


def zone(text_zone):
    if text_zone is None:
        return None
    if text_zone == "Z":
        return datetime.timezone.utc
    digits = text_zone.replace("'", "").replace(":", "")
    minutes = int(digits[1:3]) * 60 + int(digits[3:5] or 0)
    return datetime.timezone(datetime.timedelta(minutes=-minutes if digits[0] == "-" else minutes))


def moment(match):
    if not match:
        return None
    parts = [int(p) if p else d for p, d in zip(match.groups()[:6], (0, 1, 1, 0, 0, 0))]
    return datetime.datetime(*parts, tzinfo=zone(match.group(7)))


def pdf_date(value):
    return moment(PDF_DATE.match(value.strip())) if value else None


def xmp_date(value):
    return moment(XMP_DATE.match(value.strip())) if value else None


# --- XMP ---------------------------------------------------------------------

def xmp_properties(packet):
    """Every simple property of the packet's descriptions, as text: an
    attribute, an element's text, or the default (first) item of an
    rdf:Alt, rdf:Seq or rdf:Bag."""
    root = ET.fromstring(packet)
    found = {}
    prefixes = {uri: prefix for prefix, uri in NS.items()}
    for description in root.iter("{%s}Description" % NS["rdf"]):
        for key, value in description.attrib.items():
            found.setdefault(qualified(key, prefixes), value)
        for child in description:
            items = child.findall(".//{%s}li" % NS["rdf"])
            if items:
                default = [li for li in items if li.get("{http://www.w3.org/XML/1998/namespace}lang") == "x-default"]
                value = (default or items)[0].text or ""
            else:
                value = child.text or ""
            found.setdefault(qualified(child.tag, prefixes), value.strip())
    return found


def qualified(tag, prefixes):
    if tag.startswith("{"):
        uri, local = tag[1:].split("}", 1)
        return "%s:%s" % (prefixes.get(uri, uri), local)
    return tag


def check_metadata(doc, report):
    catalog = doc.catalog
    stream = resolve1(catalog.get("Metadata"))
    if not isinstance(stream, PDFStream):
        report.fail("metadata", "no XMP metadata in the catalog")
        return
    if stream.attrs.get("Filter") is not None:
        report.fail("metadata", "the XMP metadata stream is compressed (%s)" % names(stream.attrs["Filter"]))
        return
    try:
        props = xmp_properties(stream.get_data())
    except ET.ParseError as e:
        report.fail("metadata", "the XMP metadata is not well-formed XML: %s" % e)
        return
    part, conformance = props.get("pdfaid:part"), props.get("pdfaid:conformance")
    if part != "1" or conformance != "B":
        report.fail("identification", "pdfaid:part %r and conformance %r, not 1 and B" % (part, conformance))

    info = {}
    for entry in doc.info:
        for key, value in entry.items():
            info[key] = text(value)
    for key, prop in INFO_TO_XMP:
        if key not in info:
            continue
        value, other = info[key], props.get(prop)
        if other is None:
            report.fail("metadata", "the document information gives %s but the XMP has no %s" % (key, prop))
        elif key in DATES:
            a, b = pdf_date(value), xmp_date(other)
            if a is None or b is None:
                report.fail("metadata", "%s %r or %s %r is not a date" % (key, value, prop, other))
            elif (a.tzinfo is None) != (b.tzinfo is None) or a != b:
                report.fail("metadata", "%s %r differs from %s %r" % (key, value, prop, other))
        elif (value or "").strip() != other.strip():
            report.fail("metadata", "%s %r differs from %s %r" % (key, value, prop, other))
    for prop in ("xmp:CreateDate", "xmp:ModifyDate"):
        when = xmp_date(props.get(prop))
        if props.get(prop) is not None and (when is None or when.tzinfo is None):
            report.fail("metadata", "%s %r carries no time zone" % (prop, props[prop]))


def check_output_intent(doc, report):
    intents = resolve1(doc.catalog.get("OutputIntents")) or []
    profiles = set()
    for intent in intents:
        intent = resolve1(intent)
        if isinstance(intent, dict) and name(intent.get("S")) == "GTS_PDFA1":
            ref = intent.get("DestOutputProfile")
            if isinstance(resolve1(ref), PDFStream):
                profiles.add(ref.objid if isinstance(ref, PDFObjRef) else id(ref))
    if not profiles:
        report.fail("output intent", "no GTS_PDFA1 output intent with an ICC profile")
    elif len(profiles) > 1:
        report.fail("output intent", "%d different GTS_PDFA1 profiles" % len(profiles))


# --- Every object --------------------------------------------------------------

def all_objects(doc):
    seen = set()
    for xref in doc.xrefs:
        for objid in xref.get_objids():
            if objid in seen:
                continue
            seen.add(objid)
            try:
                obj = doc.getobj(objid)
            except Exception:  # an entry the file does not hold: nothing to check
                continue
            yield objid, obj


def direct_dicts(obj):
    """The object's dictionaries (a stream's own included) and those nested
    in it directly, not through references: each dictionary of the file is
    met once, under the object that holds it."""
    stack = [obj]
    while stack:
        item = stack.pop()
        if isinstance(item, PDFStream):
            yield item.attrs, item
            stack.extend(item.attrs.values())
        elif isinstance(item, dict):
            yield item, None
            stack.extend(item.values())
        elif isinstance(item, list):
            stack.extend(item)


SUBSET_TAG = re.compile(r"^[A-Z]{6}\+")


def check_objects(doc, report):
    programs = {}  # font name -> the font program objects that embed it
    for objid, obj in all_objects(doc):
        for d, stream in direct_dicts(obj):
            where = "object %d" % objid
            check_transparency(d, stream, where, report)
            check_actions(d, where, report)
            if stream is not None:
                check_stream(d, where, report)
            if name(d.get("Type")) == "Font" or name(d.get("Type")) == "FontDescriptor":
                check_font(d, where, programs, report)
    for font, objs in sorted(programs.items()):
        if len(objs) > 1:
            report.fail("fonts", "%s is embedded %d times (objects %s)" % (
                font, len(objs), ", ".join(str(o) for o in sorted(objs))))
    return len(programs)


def check_transparency(d, stream, where, report):
    for key in ("CA", "ca"):
        value = resolve1(d.get(key))
        if isinstance(value, (int, float)) and value < 1:
            report.fail("transparency", "%s has %s %g" % (where, key, value))
    if "SMask" in d and (stream is not None or name(d.get("SMask")) != "None"):
        report.fail("transparency", "%s has a soft mask" % where)
    blend = [b for b in names(d.get("BM")) if b not in (None, "Normal", "Compatible")] if "BM" in d else []
    if blend:
        report.fail("transparency", "%s has the blend mode %s" % (where, blend[0]))
    group = resolve1(d.get("Group"))
    if isinstance(group, dict) and name(group.get("S")) == "Transparency":
        report.fail("transparency", "%s has a transparency group" % where)


def check_actions(d, where, report):
    action = name(d.get("S"))
    if action in FORBIDDEN_ACTIONS:
        rule = "JavaScript" if action == "JavaScript" else "external reference"
        report.fail(rule, "%s is a %s action" % (where, action))
    if "JS" in d:
        report.fail("JavaScript", "%s holds JavaScript" % where)
    if "AA" in d:
        report.fail("JavaScript", "%s has additional actions" % where)
    if "JavaScript" in d and name(d.get("Type")) != "Action":
        report.fail("JavaScript", "%s names JavaScript" % where)
    if "EmbeddedFiles" in d:
        report.fail("external reference", "%s has embedded files" % where)
    if "OPI" in d:
        report.fail("external reference", "%s has OPI references" % where)
    if name(d.get("Subtype")) == "Form" and "Ref" in d:
        report.fail("external reference", "%s is a reference XObject" % where)


def check_stream(d, where, report):
    if LZW & set(n for n in names(d.get("Filter")) if n):
        report.fail("LZW", "%s is LZW-compressed" % where)
    for key in ("F", "FFilter", "FDecodeParms"):
        if key in d:
            report.fail("external reference", "%s takes its data from a file (%s)" % (where, key))


def check_font(d, where, programs, report):
    kind = name(d.get("Type"))
    if kind == "FontDescriptor":
        program = next((d[k] for k in ("FontFile", "FontFile2", "FontFile3") if k in d), None)
        font = SUBSET_TAG.sub("", name(d.get("FontName")) or "?")
        if program is None:
            report.fail("fonts", "%s (%s) is not embedded" % (font, where))
        else:
            programs.setdefault(font, set()).add(program.objid if isinstance(program, PDFObjRef) else id(program))
        return
    subtype = name(d.get("Subtype"))
    if subtype in ("Type0", "Type3"):
        return  # the descendant carries the descriptor; a Type3 font's glyphs are in the file
    if not isinstance(resolve1(d.get("FontDescriptor")), dict):
        report.fail("fonts", "%s (%s) has no font descriptor: not embedded" % (name(d.get("BaseFont")), where))


def check_inline_images(doc, report):
    # Inline images name their filters inside the page's content.
    for objid, obj in all_objects(doc):
        if isinstance(obj, dict) and name(obj.get("Type")) == "Page":
            contents = resolve1(obj.get("Contents"))
            for part in contents if isinstance(contents, list) else [contents]:
                part = resolve1(part)
                if not isinstance(part, PDFStream):
                    continue
                try:
                    data = part.get_data()
                except Exception:  # a filter pdfminer lacks (LZW, a file's) is named by check_stream
                    continue
                if re.search(rb"\bID\b", data) and re.search(rb"/(LZW|LZWDecode)\b", data):
                    report.fail("LZW", "page object %d has an LZW-compressed inline image" % objid)


# --- The file ----------------------------------------------------------------

def check_header(raw, report):
    header = re.match(rb"%PDF-1\.(\d)\r?\n", raw)
    if not header:
        report.fail("header", "the file does not start with a PDF 1.x header")
    elif int(header.group(1)) > 4:
        report.fail("header", "PDF 1.%s, later than PDF/A-1's 1.4" % header.group(1).decode())
    else:
        second = raw[header.end():header.end() + 6]
        if not re.match(rb"%[\x80-\xff]{4}", second):
            report.fail("header", "no binary comment line after the header")


def check(path):
    report = Report()
    with open(path, "rb") as f:
        raw = f.read()
    check_header(raw, report)
    with open(path, "rb") as f:
        try:
            doc = PDFDocument(PDFParser(f))
        except PDFEncryptionError as e:
            report.fail("encryption", "the file is encrypted (%s)" % e)
            return report, 0
        trailers = [x.get_trailer() for x in doc.xrefs]
        if not any("ID" in t for t in trailers):
            report.fail("identifier", "no file identifier (/ID) in the trailer")
        # pdfminer opens a file encrypted with an empty password as if it
        # were not: the trailer tells.
        if any("Encrypt" in t for t in trailers):
            report.fail("encryption", "the file is encrypted")
        check_metadata(doc, report)
        check_output_intent(doc, report)
        fonts = check_objects(doc, report)
        check_inline_images(doc, report)
        names_tree = resolve1(doc.catalog.get("Names"))
        if isinstance(names_tree, dict) and "JavaScript" in names_tree:
            report.fail("JavaScript", "the catalog's name tree holds JavaScript")
        return report, fonts


def readable(path):
    """A regular file within the limit; a link, a FIFO, a device is refused."""
    try:
        st = os.lstat(path)
    except OSError as e:
        return "%s: %s" % (path, e.strerror)
    if stat.S_ISLNK(st.st_mode):
        return "%s: is a symbolic link" % path
    if not stat.S_ISREG(st.st_mode):
        return "%s: is not a regular file" % path
    if st.st_size > MAX_BYTES:
        return "%s: larger than %d bytes" % (path, MAX_BYTES)
    return None


def main(argv):
    if len(argv) != 2:
        print("usage: check_pdfa.py FILE.pdf", file=sys.stderr)
        return 2
    path = argv[1]
    refused = readable(path)
    if refused:
        print("check_pdfa: " + refused, file=sys.stderr)
        return 2
    try:
        report, fonts = check(path)
    except Exception as e:  # pdfminer's own faults for a file it cannot parse
        print("check_pdfa: %s: cannot be read as a PDF: %s" % (path, e), file=sys.stderr)
        return 2
    lines = report.lines()
    for line in lines:
        print("%s: %s" % (path, line))
    if lines:
        return 1
    print("%s: PDF/A-1b rules met (%d fonts, each embedded once)" % (path, fonts))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
