"""What a reader of the printed R10 sees on each page: text spans with their
positions and sizes, and the ruled lines (cell borders, frame edges).

Coordinates are PDF points measured from the top-left corner of the page, so
"above" means a smaller y. A span is a run of glyphs of one font and size on
one baseline with no gap wider than a quarter of the font size between them:
the text of one cell as it was drawn.
"""

import logging
import multiprocessing
from dataclasses import dataclass, field

from pdfminer.converter import PDFPageAggregator
from pdfminer.layout import LTChar, LTCurve, LTLine, LTRect
from pdfminer.pdfinterp import PDFPageInterpreter, PDFResourceManager
from pdfminer.pdfpage import PDFPage

# A stroked segment this close to horizontal or vertical is a ruled line.
_AXIS_TOLERANCE = 0.3
# A filled box this thin is drawn as a separator line.
_THIN_BOX = 1.5


@dataclass
class Span:
    text: str
    x0: float
    x1: float
    base: float  # baseline, from the page top
    size: float
    bold: bool

    @property
    def top(self):
        return self.base - self.size * 0.75

    @property
    def bottom(self):
        return self.base + self.size * 0.25

    @property
    def centre(self):
        return (self.x0 + self.x1) / 2


@dataclass
class Segment:
    a: float  # start along the line
    b: float  # end along the line
    at: float  # the fixed coordinate: x of a vertical line, y of a horizontal one


@dataclass
class Page:
    number: int
    width: float
    height: float
    spans: list = field(default_factory=list)
    vertical: list = field(default_factory=list)
    horizontal: list = field(default_factory=list)


def _glyphs(item, out):
    if isinstance(item, LTChar):
        out.append(item)
    elif hasattr(item, "__iter__"):
        for child in item:
            _glyphs(child, out)


def _spans(glyphs, height):
    rows = sorted(glyphs, key=lambda g: (round(height - g.matrix[5], 1), g.x0))
    spans = []
    for g in rows:
        # Qt's subset fonts map the blank to a tab; a reader sees a blank.
        text = g.get_text().replace("\t", " ")
        base = height - g.matrix[5]
        bold = "Bold" in g.fontname
        last = spans[-1] if spans else None
        if (last is not None and abs(last.base - base) < 0.3 and last.bold == bold
                and abs(last.size - g.size) < 0.05 and -0.5 < g.x0 - last.x1 < 0.25 * g.size):
            last.text += text
            last.x1 = g.x1
            continue
        spans.append(Span(text, g.x0, g.x1, base, g.size, bold))
    for s in spans:
        s.text = s.text.strip()
    return [s for s in spans if s.text]


def _segments(item, height, page):
    """Adds the axis-parallel stroked edges of a line, box or path."""
    pts = [(x, height - y) for x, y in item.pts]
    stroked = item.stroke
    if not stroked:
        # An unstroked filled box counts only when it is thin enough to be a line.
        x0, y0, x1, y1 = item.bbox
        if not item.fill or min(x1 - x0, y1 - y0) > _THIN_BOX:
            return
        cx, cy = (x0 + x1) / 2, height - (y0 + y1) / 2
        if x1 - x0 <= _THIN_BOX:
            page.vertical.append(Segment(height - y1, height - y0, cx))
        else:
            page.horizontal.append(Segment(x0, x1, cy))
        return
    if isinstance(item, LTRect) or (len(pts) >= 4 and not isinstance(item, LTLine)):
        pts = pts + [pts[0]]
    for (ax, ay), (bx, by) in zip(pts, pts[1:]):
        if abs(ax - bx) <= _AXIS_TOLERANCE and abs(ay - by) > _AXIS_TOLERANCE:
            page.vertical.append(Segment(min(ay, by), max(ay, by), (ax + bx) / 2))
        elif abs(ay - by) <= _AXIS_TOLERANCE and abs(ax - bx) > _AXIS_TOLERANCE:
            page.horizontal.append(Segment(min(ax, bx), max(ax, bx), (ay + by) / 2))


def _read_range(args):
    path, first, last = args
    manager = PDFResourceManager()
    device = PDFPageAggregator(manager, laparams=None)
    interpreter = PDFPageInterpreter(manager, device)
    pages = []
    with open(path, "rb") as stream:
        for number, pdf_page in enumerate(PDFPage.get_pages(stream, set(range(first, last))), start=first + 1):
            interpreter.process_page(pdf_page)
            pages.append(_page(number, device.get_result()))
    return pages


def _page(number, layout):
    x0, y0, x1, y1 = layout.bbox
    page = Page(number, x1 - x0, y1 - y0)
    glyphs = []
    _glyphs(layout, glyphs)
    page.spans = _spans(glyphs, page.height)
    for item in layout:
        if isinstance(item, LTCurve):
            _segments(item, page.height, page)
    return page


def page_count(path):
    with open(path, "rb") as stream:
        return sum(1 for _ in PDFPage.get_pages(stream))


def read_pages(path, jobs=1):
    """Every page of the PDF at path as a Page, in page order. With jobs > 1
    the pages are read by that many processes, in ranges of pages."""
    # pdfminer logs every operator at debug level; even a discarded record costs.
    logging.disable(logging.INFO)
    count = page_count(path)
    if jobs <= 1 or count < 20:
        return _read_range((path, 0, count))
    step = max(5, count // (jobs * 4))
    ranges = [(path, first, min(first + step, count)) for first in range(0, count, step)]
    with multiprocessing.Pool(jobs) as pool:
        return [page for chunk in pool.map(_read_range, ranges) for page in chunk]
