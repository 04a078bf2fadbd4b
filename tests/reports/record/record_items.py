"""Reads each page of the R10 as a list of items, top to bottom: opening
headers, table captions and half-carcass rows, and the headings and lines of
the totals blocks, legends, "Total Geral" and "Motivo Desclassificações".

Only the printed texts and their places are used: a heading is found by its
words and style, a table column by the caption above it, a totals line by the
columns its texts stand in.
"""

import re
from dataclasses import dataclass, field

# Kinds of item.
OPENING = "cabeçalho da abertura"
CAPTION_ROW = "cabeçalho da tabela"
ROW = "meia carcaça"
TOTALS = "Total de Meias Carcaças"
STATUS_HEADER = "Status | Quantidade"
CAPTION = "legenda de situação"
STATUS_ROW = "linha de status"
SUM_ROW = "soma"
LEGEND = "Legenda"
LEGEND_HEADER = "Descrição | pH Aceito"
LEGEND_ROW = "linha da legenda"
GERAL = "Total Geral"
MOTIVO = "Motivo Desclassificações"
MOTIVO_HEADER = "Código | Descrição | Quantidade"
MOTIVO_ROW = "linha de motivo"
MOTIVO_TOTAL = "Total dos motivos"
OTHER = "texto solto"

HEADINGS = {OPENING, CAPTION_ROW, TOTALS, STATUS_HEADER, CAPTION, LEGEND, LEGEND_HEADER, GERAL,
            MOTIVO, MOTIVO_HEADER}
ROWS = {ROW, STATUS_ROW, SUM_ROW, LEGEND_ROW, MOTIVO_ROW, MOTIVO_TOTAL}

APPROVED = "Número de Carcaças Aprovadas:"
REJECTED = "Número de Carcaças Reprovadas:"
CONTINUED = "(continuação)"

_HEADER_LABELS = ("Fechamento:", "Abertura:", "Data Início Coleta:", "Data Final Coleta:",
                  "Total Horas:", "Número de Carcaças na Câmara:", "Identificação dos Lotes:")
_TABLE_CAPTIONS = ("Lote", "Seq.", "Banda", "Habilitação", "SISBOV", "pH", "Conforme Para",
                   "ssificação")
_NUMBER = re.compile(r"^\d[\d.]*$")


@dataclass
class Item:
    kind: str
    page: int
    spans: list
    data: dict = field(default_factory=dict)

    @property
    def top(self):
        return min(s.top for s in self.spans)

    @property
    def bottom(self):
        return max(s.bottom for s in self.spans)

    @property
    def text(self):
        return " ".join(s.text for s in sorted(self.spans, key=lambda s: (round(s.base), s.x0)))


def _is(span, text, bold=None, min_size=None):
    if not (span.text == text or span.text.startswith(text + " ")):
        return False
    if bold is not None and span.bold != bold:
        return False
    return min_size is None or span.size >= min_size


def _body(page):
    """The spans between the page header and the page footer."""
    top, bottom = 0.0, page.height
    for s in page.spans:
        if _is(s, "R10", bold=True, min_size=10):
            top = max(top, s.bottom + 1)
        if _is(s, "Inspetor de Qualidade", bold=True):
            bottom = min(bottom, s.top - 30)
    return [s for s in page.spans if top < s.base < bottom], top, bottom


def _same_line(spans, base, tolerance=1.6):
    return [s for s in spans if abs(s.base - base) <= tolerance]


def _value_right_of(label, spans):
    """The plain text printed right of a label on its line."""
    candidates = [s for s in _same_line(spans, label.base) if not s.bold and s.x0 > label.x1]
    return min(candidates, key=lambda s: s.x0) if candidates else None


def _chamber_bar(bar, body):
    """The chamber's name and maturation beside a "Câmara:" bar."""
    spans, data = [bar], {"chamber": "", "maturacao": ""}
    for s in _same_line(body, bar.base, 3):
        if s.bold and s.x0 > bar.x1 and s.text.endswith("MATURAÇÃO"):
            data["maturacao"] = s.text
            spans.append(s)
        elif s.bold and s.x0 > bar.x1 and not data["chamber"] and s.text != CONTINUED:
            # A reprinted header may say it continues; the chamber is the same.
            data["chamber"] = s.text.replace(CONTINUED, "").strip()
            spans.append(s)
    return spans, data


def _opening_headers(body, used):
    """An opening header is found by its "Fechamento:" line; the chamber bar
    just above it belongs to it, and a header printed without a bar (a later
    opening of the same chamber) names the chamber of the last bar above."""
    items = []
    bars = sorted((s for s in body if _is(s, "Câmara:", bold=True, min_size=8.5)), key=lambda s: s.base)
    closings = sorted((s for s in body if s.bold and s.text == "Fechamento:"), key=lambda s: s.base)
    for n, closing in enumerate(closings):
        limit = closings[n + 1].top - 1 if n + 1 < len(closings) else float("inf")
        above = [b for b in bars if b.base < closing.base]
        spans, data = [], {"chamber": "", "maturacao": ""}
        if above:
            bar_spans, data = _chamber_bar(above[-1], body)
            if closing.base - above[-1].base < 25:
                spans += bar_spans
        labels = [s for s in body if s.bold and s.text in _HEADER_LABELS
                  and closing.base - 14 < s.base < min(limit, closing.base + 45)]
        for label in labels:
            spans.append(label)
            if label.text == "Identificação dos Lotes:":
                data["lotes"] = _lot_list(label, body, limit, spans)
                continue
            value = _value_right_of(label, body)
            data[label.text] = value.text if value else ""
            if value:
                spans.append(value)
        used.update(id(s) for s in spans)
        items.append(Item(OPENING, 0, spans, data))
    return items


def _lot_list(label, body, limit, spans):
    lots, last = [], label.base
    cells = sorted((s for s in body if not s.bold and s.x0 > label.x1 and _NUMBER.match(s.text)
                    and label.base - 4 < s.base < limit), key=lambda s: (round(s.base), s.x0))
    for s in cells:
        if s.base > last + 15:
            break
        lots.append(s.text)
        spans.append(s)
        last = max(last, s.base)
    return lots


def _caption_rows(body, used):
    items = []
    for lote in (s for s in body if _is(s, "Lote", bold=True) and s.size < 8.5):
        line = [s for s in _same_line(body, lote.base, 1.0)
                if lote.x0 - 2 <= s.x0 < lote.x0 + 400 and s.text in _TABLE_CAPTIONS]
        above = [s for s in body if s.text.startswith("Motivo Descla") and lote.x0 < s.x0 < lote.x0 + 400
                 and 0 < lote.base - s.base < 12]
        columns = {s.text: s.centre for s in line}
        if not {"Seq.", "Banda"} <= set(columns):
            continue
        right = max(s.x1 for s in line + above) + 12
        used.update(id(s) for s in line + above)
        items.append(Item(CAPTION_ROW, 0, line + above,
                          {"columns": columns, "x0": lote.x0 - 8, "x1": right}))
    return items


def _marker(kind, span, used, extra=()):
    spans = [span] + [s for s in extra]
    used.update(id(s) for s in spans)
    return Item(kind, 0, spans, {"continued": any(CONTINUED in s.text for s in spans)})


def _markers(body, used):
    items = []
    for s in body:
        if id(s) in used:
            continue
        if _is(s, "Total de Meias Carcaças", bold=True):
            items.append(_marker(TOTALS, s, used))
        elif _is(s, "Total Geral", bold=True):
            items.append(_marker(GERAL, s, used))
        elif _is(s, "Motivo Desclassificações", bold=True):
            items.append(_marker(MOTIVO, s, used))
        elif _is(s, "Legenda", bold=True):
            items.append(_marker(LEGEND, s, used))
        elif s.bold and (_is(s, APPROVED) or _is(s, REJECTED)):
            item = _marker(CAPTION, s, used)
            item.data["caption"] = APPROVED if _is(s, APPROVED) else REJECTED
            items.append(item)
        elif _is(s, "Status", bold=False):
            line = [t for t in _same_line(body, s.base, 2) if t is not s and id(t) not in used
                    and (t.text.startswith("Quantidade") or CONTINUED in t.text)]
            item = _marker(STATUS_HEADER, s, used, line)
            item.data["qty_right"] = max((t.x1 for t in line if t.text.startswith("Quantidade")),
                                         default=None)
            items.append(item)
        elif _is(s, "Código", bold=False):
            line = [t for t in _same_line(body, s.base, 2) if t is not s and id(t) not in used]
            item = _marker(MOTIVO_HEADER, s, used, line)
            item.data["qty_right"] = max((t.x1 for t in line if t.text.startswith("Quantidade")),
                                         default=None)
            items.append(item)
        elif s.text.startswith("Descrição") and not s.bold:
            line = [t for t in _same_line(body, s.base, 2) if t is not s and id(t) not in used
                    and (t.text.lower().startswith("ph") or CONTINUED in t.text)]
            if line or s.text.startswith("Descrição ph Aceito"):
                items.append(_marker(LEGEND_HEADER, s, used, line))
    return items


def _table_rows(caption, body, used, end):
    """The half-carcass rows under one caption row, down to end."""
    cols = caption.data["columns"]
    base0 = caption.spans[0].base
    inside = [s for s in body if id(s) not in used and caption.data["x0"] <= s.centre < caption.data["x1"]
              and base0 + 2 < s.base < end]
    anchors = [s for s in inside if s.text in ("A", "B") and abs(s.centre - cols["Banda"]) < 8]
    rows = []
    for anchor in anchors:
        spans = [s for s in inside if abs(s.base - anchor.base) < 3.5 and id(s) not in used]
        fields = {}
        for s in spans:
            name = min(cols, key=lambda c: abs(cols[c] - s.centre))
            fields[name] = (fields[name] + " " + s.text) if name in fields else s.text
        used.update(id(s) for s in spans)
        rows.append(Item(ROW, 0, spans, {"fields": fields, "caption": caption}))
    return rows


def _lines(spans):
    """Leftover spans grouped into printed lines."""
    lines = []
    for s in sorted(spans, key=lambda s: (s.base, s.x0)):
        if lines and abs(lines[-1][0].base - s.base) <= 1.6:
            lines[-1].append(s)
        else:
            lines.append([s])
    return lines


def page_items(page):
    """The items of one page in reading order (top to bottom, left column first)."""
    body, _, _ = _body(page)
    used = set()
    items = _opening_headers(body, used) + _caption_rows(body, used) + _markers(body, used)
    stops = sorted(it.top for it in items)
    for caption in [it for it in items if it.kind == CAPTION_ROW]:
        base = caption.spans[0].base
        end = next((t for t in stops if t > base + 2), page.height)
        items += _table_rows(caption, body, used, end)
    items += [Item(OTHER, 0, line) for line in _lines(s for s in body if id(s) not in used)]
    for it in items:
        it.page = page.number
    # A row in the second table column stands beside rows of the first: order
    # by the row's top, so "above" in the list means above on the paper.
    items.sort(key=lambda it: (round(it.top, 0), it.spans[0].x0))
    return items
