#!/usr/bin/python3
"""Checks a printed R10 ("Registro de pH em Meias Carcaças") as a reader of
the paper would: from the PDF's texts, their places and sizes and its ruled
lines only, against the day in the stand-in database.

  check_record.py PDF --db STANDIN.db --linha N --data dd/mm/yyyy
      [--situacao conforme|nao-conforme|todas] [--lotes 1,3] [--camaras 101,103]
      [--destinos ME,CHINA] [--max-per-check N]

Prints one line per violation (page, check, the texts involved), at most
--max-per-check lines per check followed by how many more there were, then a
one-line summary of what was read. Exit 0 for a clean record, 1 when any check
failed, 2 when the input cannot be read.

The checks:
1. every half-carcass row stands under a header of its own opening: the
   nearest opening header above it on its page shows the chamber, Fechamento
   and Abertura the database has for that half (lot, sequence, side);
2. a block (an opening's totals with its legend, "Total Geral" with the
   general legend, "Motivo Desclassificações") up to 70 mm high lies on one
   page; a longer one goes on under a repeated heading marked "(continuação)"
   and prints its sum once, at its end;
3. no heading, caption row or opening header is the last thing on its page:
   at least one row follows it there;
4. no status prints twice under one caption of a block or of "Total Geral";
5. every block's sum is the sum of its lines and the number of half-carcass
   rows printed for its opening (the opening of the rows just above it), each
   printed opening has one block, "Total Geral" is the sum of the blocks and
   the number of half carcasses the database selects, and the reasons' Total
   is the sum of their lines;
6. no text is drawn below 6 pt;
7. no text crosses a ruled line (cell border, frame edge) inside its own line;
8. every half carcass the database selects prints exactly once, with its pH,
   SISBOV and destination code, and nothing else prints as a half carcass.
How the filters and the situation select half carcasses: see record_db.py.
"""

import argparse
import os
import stat
import sys
from collections import defaultdict

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import record_blocks  # noqa: E402
import record_db  # noqa: E402
import record_items  # noqa: E402
import record_pdf  # noqa: E402
import record_rules as rules  # noqa: E402

_MAX_INPUT = 2 << 30  # a record or a day larger than this is not a plant's day


def _numbers(text):
    return {int(x) for x in text.split(",") if x.strip()} if text else set()


def _words(text):
    return {x.strip() for x in text.split(",") if x.strip()} if text else set()


def _arguments(argv):
    p = argparse.ArgumentParser(description="Checks a printed R10 against its day in the stand-in database.")
    p.add_argument("pdf", nargs="?")
    p.add_argument("--sem-relatorio", action="store_true",
                   help="the run printed nothing (no openings): check that the day selects nothing")
    p.add_argument("--db", required=True)
    p.add_argument("--linha", required=True, type=int)
    p.add_argument("--data", required=True)
    p.add_argument("--situacao", default="todas", choices=("conforme", "nao-conforme", "todas"))
    p.add_argument("--lotes", default="")
    p.add_argument("--camaras", default="")
    p.add_argument("--destinos", default="")
    p.add_argument("--max-per-check", type=int, default=40)
    p.add_argument("--jobs", type=int, default=min(4, len(os.sched_getaffinity(0))),
                   help="processes that read the pages (default: the CPUs this process may use, up to 4)")
    return p.parse_args(argv)


def _regular_file(path, option):
    """Refuses links, devices, pipes and oversized files before anything opens them."""
    try:
        info = os.lstat(path)
    except OSError as e:
        raise SystemExit("check_record: %s %s: %s" % (option, path, e.strerror))
    if not stat.S_ISREG(info.st_mode):
        raise SystemExit("check_record: %s %s: not a regular file" % (option, path))
    if info.st_size > _MAX_INPUT:
        raise SystemExit("check_record: %s %s: larger than %d bytes" % (option, path, _MAX_INPUT))


def check(args):
    """Returns (violations, summary line)."""
    _regular_file(args.db, "--db")
    halves = record_db.selected_halves(args.db, args.linha, args.data, args.situacao,
                                       _numbers(args.lotes), _numbers(args.camaras), _words(args.destinos))
    if args.sem_relatorio:
        found = [rules.Violation("relatório não emitido", 0, "o banco seleciona %d meias carcaças" % len(halves))]
        return found if halves else [], "sem relatório: o banco seleciona %d meias carcaças" % len(halves)
    if not args.pdf:
        raise SystemExit("check_record: give the PDF, or --sem-relatorio")
    _regular_file(args.pdf, "PDF")
    halves_by_key = defaultdict(list)
    for h in halves:
        halves_by_key[h.key].append(h)
    pages = record_pdf.read_pages(args.pdf, args.jobs)
    blocks, items = record_blocks.walk([record_items.page_items(p) for p in pages])
    found = []
    found += rules.check_row_headers(items, halves_by_key)
    found += rules.check_block_splits(blocks, items)
    found += rules.check_headings_alone(items)
    found += rules.check_repeated_statuses(blocks)
    found += rules.check_sums(blocks, items, halves, halves_by_key)
    found += rules.check_small_text(pages)
    found += rules.check_crossing(pages)
    found += rules.check_selection(items, halves_by_key)
    kinds = defaultdict(int)
    for b in blocks:
        kinds[b.kind] += 1
    summary = ("%s: %d páginas, %d cabeçalhos de abertura, %d linhas de meias carcaças "
               "(%d selecionadas no banco), %d blocos de totais, %d Total Geral, %d motivos; %d violações"
               % (args.pdf, len(pages), sum(1 for i in items if i.kind == record_items.OPENING),
                  sum(1 for i in items if i.kind == record_items.ROW), len(halves),
                  kinds[record_blocks.OPENING_BLOCK], kinds[record_blocks.GERAL_BLOCK],
                  kinds[record_blocks.MOTIVO_BLOCK], len(found)))
    return found, summary


def main(argv):
    args = _arguments(argv)
    try:
        found, summary = check(args)
    except (OSError, ValueError) as e:
        print("check_record: %s" % e, file=sys.stderr)
        return 2
    shown = defaultdict(int)
    for v in found:
        shown[v.check] += 1
        if shown[v.check] <= args.max_per_check:
            print(v)
    for name, n in sorted(shown.items()):
        if n > args.max_per_check:
            print("... %s: mais %d" % (name, n - args.max_per_check))
    print(summary)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
