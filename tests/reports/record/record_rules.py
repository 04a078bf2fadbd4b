"""The checks of a printed R10 against its day in the database. Each check
returns a list of Violation; an empty list is a clean record for that check."""

import bisect
from collections import Counter, defaultdict
from dataclasses import dataclass

import record_blocks as rb
import record_items as it

SMALL_BLOCK_PT = 70 / 25.4 * 72  # a block up to 70 mm high is never split
MIN_SIZE_PT = 6.0
_SIZE_TOLERANCE = 0.05
_CROSS_MARGIN = 0.6  # how far inside a text a rule must lie to count as crossing it


@dataclass
class Violation:
    check: str
    page: int
    what: str

    def __str__(self):
        return "página %d: %s: %s" % (self.page, self.check, self.what)


def row_key(row):
    f = row.data["fields"]
    try:
        return int(f.get("Lote", "")), int(f.get("Seq.", "")), f.get("Banda", "")
    except ValueError:
        return None


def _row_text(row):
    f = row.data["fields"]
    return "lote %s seq. %s banda %s" % (f.get("Lote", "?"), f.get("Seq.", "?"), f.get("Banda", "?"))


def header_of(headers, row):
    """The nearest opening header above the row on its page."""
    above = [i for i in headers.get(row.page, []) if i.top < row.top]
    return max(above, key=lambda i: i.top) if above else None


def check_row_headers(items, halves_by_key):
    out = []
    headers = defaultdict(list)
    for item in (i for i in items if i.kind == it.OPENING):
        headers[item.page].append(item)
    for row in (i for i in items if i.kind == it.ROW):
        key = row_key(row)
        halves = halves_by_key.get(key, [])
        if not halves:
            continue  # an unknown row is the selection check's finding
        header = header_of(headers, row)
        if header is None:
            out.append(Violation("linha sem cabeçalho de abertura", row.page, _row_text(row)))
            continue
        printed = (header.data.get("chamber", ""), header.data.get("Fechamento:", ""),
                   header.data.get("Abertura:", ""))
        # A header printed without its chamber bar is held to its times alone.
        own = [(h.opening.chamber if printed[0] else "", h.opening.fechamento, h.opening.abertura)
               for h in halves]
        if printed not in own:
            out.append(Violation(
                "linha sob o cabeçalho de outra abertura", row.page,
                "%s é da abertura %s (Fechamento %s, Abertura %s) mas está sob '%s' Fechamento %s, "
                "Abertura %s" % (_row_text(row), halves[0].opening.ident, own[0][1], own[0][2],
                                 printed[0], printed[1], printed[2])))
    return out


def _pieces(block):
    pieces = defaultdict(list)
    for item in block.items:
        pieces[item.page].append(item)
    return [pieces[p] for p in sorted(pieces)]


def _height(piece):
    return max(i.bottom for i in piece) - min(i.top for i in piece)


def _sum_kinds(block):
    return (it.MOTIVO_TOTAL,) if block.kind == rb.MOTIVO_BLOCK else (it.SUM_ROW,)


def _block_name(block):
    heading = block.items[0].text if block.items else block.kind
    return "%s (%s)" % (block.kind, heading[:40])


def check_block_splits(blocks, items):
    out = []
    for block in blocks:
        pieces = _pieces(block)
        sums = block.of_kind(*_sum_kinds(block))
        if block.kind != rb.GERAL_BLOCK or sums or block.of_kind(it.STATUS_ROW):
            if len(sums) != 1:
                out.append(Violation("bloco sem uma soma única", block.first_page,
                                     "%s tem %d somas" % (_block_name(block), len(sums))))
        if len(pieces) < 2:
            continue
        height = sum(_height(p) for p in pieces)
        pages = "%d-%d" % (pieces[0][0].page, pieces[-1][0].page)
        if height <= SMALL_BLOCK_PT:
            out.append(Violation("bloco pequeno dividido", pieces[0][0].page,
                                 "%s, %.0f mm, nas páginas %s" % (_block_name(block), height * 25.4 / 72,
                                                                  pages)))
            continue
        for n, piece in enumerate(pieces[1:], start=1):
            if _legend_moved_whole(pieces[:n], piece, block):
                continue
            if not _marked_continued(piece, items):
                out.append(Violation("continuação sem '(continuação)'", piece[0].page,
                                     "%s continua em '%s'" % (_block_name(block), piece[0].text[:60])))
        # The sum closes the counted lines; a legend may follow it.
        counted = (it.STATUS_ROW, it.CAPTION, it.MOTIVO_ROW)
        for n, piece in enumerate(pieces[:-1]):
            later = [i for p in pieces[n + 1:] for i in p if i.kind in counted]
            for s in (i for i in piece if i.kind in _sum_kinds(block)):
                if later:
                    out.append(Violation("soma antes do fim do bloco", s.page,
                                         "%s: soma %s na página %d; as linhas continuam na página %d" %
                                         (_block_name(block), s.text, s.page, later[0].page)))
    return out


def _legend_moved_whole(before, piece, block):
    """A legend that follows a sum printed on an earlier page and starts the
    page with its own heading and header is not the counted lines going on:
    it is a small block of its own moved whole under the reprinted opening
    header. It needs no continuation mark, only to be whole."""
    closed = any(i.kind in _sum_kinds(block) for p in before for i in p)
    kinds = [i.kind for i in piece]
    return (closed and kinds[:1] == [it.LEGEND] and
            all(k in (it.LEGEND, it.LEGEND_HEADER, it.LEGEND_ROW) for k in kinds))


def _marked_continued(piece, items):
    first = piece[0]
    if first.data.get("continued"):
        return True
    near = [i for i in items if i.page == first.page and abs(i.top - first.top) < 4]
    return any(it.CONTINUED in s.text for i in near for s in i.spans)


def check_headings_alone(items):
    out = []
    by_page = defaultdict(list)
    for item in items:
        by_page[item.page].append(item)
    for page, page_items in sorted(by_page.items()):
        rows = [n for n, i in enumerate(page_items) if i.kind in it.ROWS]
        last_row = rows[-1] if rows else -1
        for item in page_items[last_row + 1:]:
            if item.kind in it.HEADINGS:
                out.append(Violation("título sozinho no pé da página", page,
                                     "'%s' (%s) sem nenhuma linha depois dele na página" %
                                     (item.text[:60], item.kind)))
    return out


def _captioned_statuses(block):
    caption = None
    for item in block.items:
        if item.kind == it.CAPTION:
            caption = item.data["caption"]
        elif item.kind == it.STATUS_ROW:
            yield caption, item


def check_repeated_statuses(blocks):
    out = []
    for block in blocks:
        seen = Counter((c, " ".join(i.data["status"].split())) for c, i in _captioned_statuses(block))
        for (caption, status), n in seen.items():
            if n > 1:
                out.append(Violation("status repetido sob uma legenda", block.first_page,
                                     "%s: '%s' %d vezes sob '%s'" % (_block_name(block), status, n, caption)))
    return out


def _block_opening(block, halves_by_key):
    """The opening a totals block counts: that of the rows just before it."""
    for row in reversed(block.rows_before):
        halves = halves_by_key.get(row_key(row))
        if halves:
            return halves[0].opening.ident
    return None


def check_sums(blocks, items, halves, halves_by_key):
    out = []
    printed_per_opening = Counter()
    for row in (i for i in items if i.kind == it.ROW):
        for h in halves_by_key.get(row_key(row), [])[:1]:
            printed_per_opening[h.opening.ident] += 1
    block_total = 0
    seen_openings = Counter()
    geral = [b for b in blocks if b.kind == rb.GERAL_BLOCK]
    for block in (b for b in blocks if b.kind in (rb.OPENING_BLOCK, rb.GERAL_BLOCK)):
        statuses = [i.data["quantity"] for i in block.of_kind(it.STATUS_ROW)]
        sums = [i.data["quantity"] for i in block.of_kind(it.SUM_ROW)]
        name = _block_name(block)
        if not sums:
            continue  # the split check reports a block without its sum
        total = sums[-1]
        if total != sum(statuses):
            out.append(Violation("soma diferente das linhas", block.first_page,
                                 "%s: soma %d, linhas somam %d" % (name, total, sum(statuses))))
        if block.kind == rb.GERAL_BLOCK:
            continue
        block_total += total
        opening = _block_opening(block, halves_by_key)
        if opening is None:
            out.append(Violation("bloco sem abertura", block.first_page,
                                 "%s não segue linhas de meias carcaças" % name))
            continue
        seen_openings[opening] += 1
        if total != printed_per_opening[opening]:
            out.append(Violation("soma diferente das meias carcaças impressas", block.first_page,
                                 "%s da abertura %d: soma %d, %d meias carcaças impressas" %
                                 (name, opening, total, printed_per_opening[opening])))
    for opening, n in sorted(printed_per_opening.items()):
        if seen_openings[opening] != 1:
            out.append(Violation("abertura sem um bloco de totais", 0,
                                 "abertura %d: %d blocos" % (opening, seen_openings[opening])))
    if len(geral) != 1:
        out.append(Violation("Total Geral", 0, "%d blocos 'Total Geral'" % len(geral)))
    for block in geral:
        sums = [i.data["quantity"] for i in block.of_kind(it.SUM_ROW)]
        if not sums:
            continue
        if sums[-1] != block_total:
            out.append(Violation("Total Geral diferente dos blocos", block.first_page,
                                 "Total Geral %d, blocos somam %d" % (sums[-1], block_total)))
        if sums[-1] != len(halves):
            out.append(Violation("Total Geral diferente da contagem", block.first_page,
                                 "Total Geral %d, o banco seleciona %d meias carcaças" %
                                 (sums[-1], len(halves))))
    for block in (b for b in blocks if b.kind == rb.MOTIVO_BLOCK):
        rows = [i.data["quantity"] or 0 for i in block.of_kind(it.MOTIVO_ROW)]
        for t in block.of_kind(it.MOTIVO_TOTAL):
            if t.data["quantity"] != sum(rows):
                out.append(Violation("soma diferente das linhas", t.page,
                                     "Motivo Desclassificações: Total %s, linhas somam %d" %
                                     (t.data["quantity"], sum(rows))))
    return out


def check_small_text(pages):
    out = []
    for page in pages:
        for s in page.spans:
            if s.size < MIN_SIZE_PT - _SIZE_TOLERANCE:
                out.append(Violation("texto abaixo de 6 pt", page.number, "'%s' em %.1f pt" % (s.text[:50], s.size)))
    return out


def _crosses_vertical(span, seg):
    middle = span.base - 0.3 * span.size
    return seg.a < middle < seg.b


def _crosses_horizontal(span, seg):
    return min(seg.b, span.x1) - max(seg.a, span.x0) > 1.0


def _between(segments, keys, low, high):
    """The segments whose fixed coordinate lies strictly between low and high."""
    return segments[bisect.bisect_right(keys, low):bisect.bisect_left(keys, high)]


def check_crossing(pages):
    out = []
    for page in pages:
        vertical = sorted(page.vertical, key=lambda g: g.at)
        horizontal = sorted(page.horizontal, key=lambda g: g.at)
        vkeys = [g.at for g in vertical]
        hkeys = [g.at for g in horizontal]
        for s in page.spans:
            across = _between(vertical, vkeys, s.x0 + _CROSS_MARGIN, s.x1 - _CROSS_MARGIN)
            through = _between(horizontal, hkeys, s.base - 0.55 * s.size, s.base - 0.15 * s.size)
            if any(_crosses_vertical(s, v) for v in across) or any(_crosses_horizontal(s, h) for h in through):
                out.append(Violation("texto cruza uma linha", page.number, "'%s'" % s.text[:60]))
    return out


def check_selection(items, halves_by_key):
    out = []
    printed = defaultdict(list)
    for row in (i for i in items if i.kind == it.ROW):
        key = row_key(row)
        if key is None:
            out.append(Violation("linha ilegível", row.page, row.text[:80]))
            continue
        printed[key].append(row)
    for key, rows in sorted(printed.items()):
        halves = halves_by_key.get(key, [])
        if not halves:
            out.append(Violation("meia carcaça fora da seleção", rows[0].page, _row_text(rows[0])))
            continue
        if len(rows) > len(halves):
            out.append(Violation("meia carcaça impressa %d vezes" % len(rows), rows[1].page,
                                 "%s (páginas %s)" % (_row_text(rows[0]), ", ".join(str(r.page) for r in rows))))
        half = halves[0]
        f = rows[0].data["fields"]
        for column, want in (("pH", half.ph), ("SISBOV", half.sisbov), ("Habilitação", half.habilitacao)):
            if f.get(column, "") != want:
                out.append(Violation("valor diferente do banco", rows[0].page, "%s: %s '%s', o banco tem '%s'" %
                                     (_row_text(rows[0]), column, f.get(column, ""), want)))
    for key, halves in sorted(halves_by_key.items()):
        if len(printed.get(key, [])) < len(halves):
            out.append(Violation("meia carcaça não impressa", 0, "lote %d seq. %d banda %s da abertura %d" %
                                 (key[0], key[1], key[2], halves[0].opening.ident)))
    return out
