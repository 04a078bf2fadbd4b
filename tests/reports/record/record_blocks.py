"""Walks the items of the whole record in reading order, names the lines of
the totals blocks, legends and disqualification reasons by the block they
stand in, and gathers each block across the pages it covers.

A block is one opening's totals with its legend, "Total Geral" with the
general legend, or "Motivo Desclassificações". A block goes on across a page
break when the next page (after the reprinted opening header) carries on with
the block's lines; a table caption, a new block heading or an opening header
in mid-page ends it.
"""

import re
from dataclasses import dataclass, field

import record_items as it

_NUMBER = re.compile(r"^\d+$")

OPENING_BLOCK = "bloco de totais"
GERAL_BLOCK = "Total Geral"
MOTIVO_BLOCK = "Motivo Desclassificações"


@dataclass
class Block:
    kind: str
    items: list = field(default_factory=list)
    rows_before: list = field(default_factory=list)  # half-carcass rows printed since the last block

    @property
    def pages(self):
        return sorted({i.page for i in self.items})

    @property
    def first_page(self):
        return self.items[0].page if self.items else 0

    def of_kind(self, *kinds):
        return [i for i in self.items if i.kind in kinds]


def _quantity(line, right):
    """The span of a line that is a count right-aligned under "Quantidade"."""
    numbers = [s for s in line if _NUMBER.match(s.text)]
    if right is not None:
        numbers = [s for s in numbers if abs(s.x1 - right) < 8]
    return max(numbers, key=lambda s: s.x1) if numbers else None


class _Walk:
    def __init__(self):
        self.blocks = []
        self.block = None
        self.context = None  # which lines the block expects next: "status", "legend", "motivo", "done"
        self.qty_right = None
        self.rows = []
        self.items = []

    def end_block(self):
        self.block = None
        self.context = None

    def start(self, kind):
        self.block = Block(kind, rows_before=self.rows)
        self.blocks.append(self.block)
        self.rows = []

    def add(self, item):
        self.items.append(item)
        if self.block is not None:
            self.block.items.append(item)

    def heading(self, item, first_on_page):
        k = item.kind
        if item.data.get("continued") and self.block is not None and k in (it.TOTALS, it.GERAL, it.MOTIVO):
            # The block's heading repeated on its next page: the same block goes on.
            self.context = "motivo" if k == it.MOTIVO else "status" if k == it.TOTALS else self.context
            self.add(item)
            return
        if k == it.OPENING:
            if not first_on_page:
                self.end_block()
            self.items.append(item)
            return
        if k in (it.CAPTION_ROW, it.ROW):
            self.end_block()
            if k == it.ROW:
                self.rows.append(item)
            self.items.append(item)
            return
        if k == it.GERAL:
            self.end_block()
            self.start(GERAL_BLOCK)
        elif k == it.MOTIVO:
            self.end_block()
            self.start(MOTIVO_BLOCK)
            self.context = "motivo"
        elif k == it.TOTALS:
            inside_geral = (self.block is not None and self.block.kind == GERAL_BLOCK
                            and not self.block.of_kind(it.TOTALS))
            if not inside_geral:
                self.end_block()
                self.start(OPENING_BLOCK)
            self.context = "status"
        elif k in (it.STATUS_HEADER, it.CAPTION):
            if self.block is None:
                self.start(OPENING_BLOCK)
            self.context = "status"
            if item.data.get("qty_right") is not None:
                self.qty_right = item.data["qty_right"]
        elif k in (it.LEGEND, it.LEGEND_HEADER):
            if self.block is None:
                self.start(OPENING_BLOCK)
            self.context = "legend"
        elif k == it.MOTIVO_HEADER:
            self.context = "motivo"
            if item.data.get("qty_right") is not None:
                self.qty_right = item.data["qty_right"]
        self.add(item)

    def line(self, item):
        spans = sorted(item.spans, key=lambda s: s.x0)
        last = self.block.items[-1] if self.block is not None and self.block.items else None
        if self.context == "status":
            qty = _quantity(spans, self.qty_right)
            text = " ".join(s.text for s in spans if s is not qty)
            if qty is not None and text:
                item.kind = it.STATUS_ROW
                item.data.update(status=text, quantity=int(qty.text))
            elif qty is not None:
                item.kind = it.SUM_ROW
                item.data["quantity"] = int(qty.text)
                self.context = "done"
            elif last is not None and last.kind == it.STATUS_ROW:
                # A status too long for its cell wraps onto the next line.
                last.data["status"] += " " + text
                last.spans += item.spans
                return
        elif self.context == "legend":
            # A legend row may print a description without a range: every
            # line is a row of its own.
            item.kind = it.LEGEND_ROW
        elif self.context == "motivo":
            if spans[0].bold and spans[0].text.startswith("Total"):
                qty = _quantity(spans, None)
                item.kind = it.MOTIVO_TOTAL
                item.data["quantity"] = int(qty.text) if qty else None
                self.context = "done"
            elif _NUMBER.match(spans[0].text):
                qty = _quantity(spans[1:], self.qty_right)
                item.kind = it.MOTIVO_ROW
                item.data.update(code=spans[0].text, quantity=int(qty.text) if qty else None)
            elif last is not None and last.kind == it.MOTIVO_ROW:
                last.spans += item.spans
                return
        self.add(item)


def walk(pages_items):
    """pages_items: the items of every page, in page order. Returns (blocks,
    all items in reading order)."""
    w = _Walk()
    for items in pages_items:
        first = True
        for item in items:
            if item.kind == it.OTHER:
                w.line(item)
            else:
                w.heading(item, first)
            first = False
    return w.blocks, w.items
