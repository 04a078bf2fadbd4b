#!/usr/bin/env python3
"""Reads the workbook r10ph writes for a demo day back with openpyxl, a reader
that shares no code with the writer, and checks it against the database and
against the PDF of the same run.

Usage: xlsx_readback_test.py BIN_DIR
"""
import collections
import datetime
import os
import sqlite3
import subprocess
import sys
import tempfile

import openpyxl

from script_checks import PLANT_ENV, check, fail

DAY = datetime.date(2026, 12, 10)
LINE = 10
# Texts a spreadsheet would take for formulas, with quotes and accents; they
# must arrive as the texts they are.
PLANTED_SIGLAS = {"ME": "=1+1", "MI": "@A1", "UE": "-2", "CHINA": "+3"}
PLANTED_MOTIVO = '=SOMA(1;2) "aspas" ção'



def run(*args):
    result = subprocess.run(args, capture_output=True, text=True, env=PLANT_ENV)
    check(result.returncode == 0, "%s exited %d: %s" % (args[0], result.returncode, result.stderr))
    return result.stdout


def plant_texts(db):
    con = sqlite3.connect(db)
    for old, new in PLANTED_SIGLAS.items():
        con.execute('UPDATE "NORVA_PEC.DESTINO_ABATE" SET SIGLA = ? WHERE SIGLA = ?', (new, old))
    con.execute('UPDATE "NORVA_PEC.TIPIFICACAO_GADO" SET MOTIVO_DESCLASSIFICACAO = ? WHERE GRAXARIA = 1',
                (PLANTED_MOTIVO,))
    # pH on the edges of the 0.1 steps and on a limit: 5.9 and 6.0 are not
    # exact in binary and must still fall in their own step.
    ids = [r[0] for r in con.execute('SELECT ID_HIST_ABERTURA_CAMARA_ITEM FROM "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM"'
                                     ' ORDER BY ID_HIST_ABERTURA_CAMARA_ITEM LIMIT 6')]
    for item, ph in zip(ids, [5.90, 6.00, 5.99, 6.10, 5.70, 5.89]):
        con.execute('UPDATE "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM" SET VALOR_PH = ?'
                    ' WHERE ID_HIST_ABERTURA_CAMARA_ITEM = ?', (ph, item))
    con.commit()
    con.close()


def expected_halves(db):
    """(sequence, band, SISBOV, pH) of every half carcass measured in the
    line's openings of active cold chambers on the day (the demo also has an
    inactive chamber and one of another kind, which the report leaves out),
    straight from the tables."""
    serial = (DAY - datetime.date(1899, 12, 30)).days
    con = sqlite3.connect(db)
    rows = con.execute(
        'SELECT R.SEQUENCIA_ABATE, I.BANDA, COALESCE(D.NUMERO_DIA, R.NUMERO_BRINCO), I.VALOR_PH'
        '  FROM "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" H'
        '  JOIN "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM" I'
        '    ON I.ID_HISTORICO_ABERTURA_CAMARA = H.ID_HISTORICO_ABERTURA_CAMARA'
        '  JOIN "NORVA_PEC.REGISTRO_ABATE" R ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE'
        '  LEFT JOIN "NORVA_PEC.DIA" D ON D.ID_DIA = R.ID_DIA'
        '  JOIN "NORVA_MAT.CAMARA" C ON C.ID_CAMARA = H.ID_CAMARA'
        ' WHERE H.ID_LINHA_PRODUCAO = ? AND H.DATA_ABATE = ? AND C.ATIVO = 1 AND C.TIPO_CAMARA = \'C\'', (LINE, serial)).fetchall()
    con.close()
    return collections.Counter((int(s), "A" if b == 1 else "B", str(n), round(float(p), 2)) for s, b, n, p in rows)


def pdf_totals(pdf):
    """The count under each "Total de Meias Carcaças" block of the PDF: the
    first line that holds a number alone."""
    text = run("pdftotext", "-layout", pdf, "-")
    totals, waiting = [], False
    for line in text.splitlines():
        if line.strip() == "Total de Meias Carcaças":
            waiting = True
        elif waiting and line.strip().isdigit():
            totals.append(int(line.strip()))
            waiting = False
    return totals


def check_no_formulas(book):
    for sheet in book:
        for row in sheet.iter_rows():
            for cell in row:
                check(cell.data_type != "f", "%s!%s holds a formula: %r" % (sheet.title, cell.coordinate, cell.value))


def check_halves(sheet, db):
    header = [c.value for c in sheet[1]]
    check(header == ["Câmara", "Abertura", "Lote", "Seq.", "Banda", "Habilitação", "SISBOV", "pH",
                     "Conforme Para", "Motivo Desclassificação"], "header row: %r" % header)
    check(sheet.freeze_panes == "A2", "header not frozen: %r" % sheet.freeze_panes)
    check(sheet.auto_filter.ref == "A1:J%d" % sheet.max_row, "filters: %r" % sheet.auto_filter.ref)
    seen = collections.Counter()
    sisbov_lengths = set()
    for row in sheet.iter_rows(min_row=2):
        camara, abertura, lote, seq, banda, habilitacao, sisbov, ph, conforme, motivo = row
        check(isinstance(abertura.value, datetime.datetime), "opening not a date: %r" % abertura.value)
        check(isinstance(ph.value, (int, float)) and ph.number_format == "0.00", "pH %r (%s)" % (ph.value, ph.number_format))
        check(isinstance(sisbov.value, str), "SISBOV %r is not text" % sisbov.value)
        check(isinstance(seq.value, int), "sequence %r is not a number" % seq.value)
        sisbov_lengths.add(len(sisbov.value))
        seen[(seq.value, banda.value, sisbov.value, round(ph.value, 2))] += 1
    check(sisbov_lengths == {15}, "SISBOV lengths %r" % sisbov_lengths)
    expected = expected_halves(db)
    check(sum(expected.values()) > 100, "the demo day is too small to tell")
    check(seen == expected, "half carcasses differ: missing %r, extra %r"
          % (list((expected - seen).items())[:5], list((seen - expected).items())[:5]))
    sheet_texts = {c.value for col in ("F", "I", "J") for c in sheet[col][1:] if c.value}
    for planted in list(PLANTED_SIGLAS.values()) + [PLANTED_MOTIVO]:
        check(planted in sheet_texts or any(t.startswith(planted + ",") for t in sheet_texts),
              "planted text %r not found as text" % planted)


def check_print_setup(sheet, header_rows):
    """A4 landscape, all columns on one page's width, the header on every page."""
    setup = sheet.page_setup
    where = sheet.title
    check(setup.orientation == "landscape", "%s: orientation %r" % (where, setup.orientation))
    check(str(setup.paperSize) == "9", "%s: paper %r, not A4" % (where, setup.paperSize))
    check(sheet.sheet_properties.pageSetUpPr is not None and sheet.sheet_properties.pageSetUpPr.fitToPage,
          "%s: not fitted to the page" % where)
    # Left out of the file, either count is 1.
    wide, high = (1 if n is None else int(n) for n in (setup.fitToWidth, setup.fitToHeight))
    check(wide == 1 and high == 0, "%s: fitted to %r x %r pages" % (where, setup.fitToWidth, setup.fitToHeight))
    check(sheet.print_title_rows == header_rows, "%s: repeated rows %r" % (where, sheet.print_title_rows))


def check_totals(sheet, pdf):
    check(sheet.auto_filter.ref == "A1:E%d" % sheet.max_row, "Totais filter: %r" % sheet.auto_filter.ref)
    for number, row in enumerate(sheet.iter_rows(min_row=2, values_only=True), start=2):
        check(any(v is not None for v in row), "Totais: row %d is blank" % number)
    blocks, current = [], 0
    for camara, _, situacao, status, quantidade in sheet.iter_rows(min_row=2, values_only=True):
        if situacao == "Total de Meias Carcaças":
            check(current == quantidade, "%s: statuses add up to %d, total says %r" % (camara, current, quantidade))
            blocks.append(quantidade)
            current = 0
        elif quantidade is not None:
            check(isinstance(quantidade, int), "count %r is not a number" % quantidade)
            current += quantidade
    printed = pdf_totals(pdf)
    check(len(printed) > 2, "no totals found in the PDF")
    check(blocks == printed, "totals %r, the PDF prints %r" % (blocks, printed))
    return blocks


def ph_blocks(sheet):
    """Per chamber: {step label: count} and [(limit, share above, count above)]."""
    blocks, chamber, part = {}, None, None
    for a, b, c in sheet.iter_rows(max_col=3, values_only=True):
        if isinstance(a, str) and a.startswith("Câmara: "):
            chamber = a[len("Câmara: "):]
            blocks[chamber] = ({}, [])
        elif a == "pH":
            part = 0
        elif a == "Limite de pH":
            part = 1
        elif a is not None and chamber is not None:
            if part == 0:
                blocks[chamber][0][a] = b
            else:
                blocks[chamber][1].append((a, b, c))
    return blocks


def check_ph(sheet, phs_per_chamber):
    charts = sheet._charts
    check(len(charts) == len(phs_per_chamber), "%d charts for %d chambers" % (len(charts), len(phs_per_chamber)))
    titles = set()
    for chart in charts:
        check(chart.tagname == "barChart" and chart.type == "col", "chart is %s/%s" % (chart.tagname, chart.type))
        check(len(chart.series) == 2, "chart series: %d" % len(chart.series))
        titles.add("".join(run.t for p in chart.title.tx.rich.p for run in (p.r or [])))
    check(titles == {"Distribuição do pH - Câmara " + c for c in phs_per_chamber}, "chart titles %r" % sorted(titles))
    blocks = ph_blocks(sheet)
    check(sorted(blocks) == sorted(phs_per_chamber), "chambers %r, %r" % (sorted(blocks), sorted(phs_per_chamber)))
    for chamber, phs in phs_per_chamber.items():
        steps, limits = blocks[chamber]
        # The steps counted in hundredths, away from binary fractions.
        expected = collections.Counter(round(ph * 100) // 10 for ph in phs)
        check(all(isinstance(step, (int, float)) for step in steps), "%s: steps are not numbers: %r" % (chamber, list(steps)))
        got = {round(step * 10): n for step, n in steps.items() if n}
        check(got == dict(expected), "%s: steps %r, expected %r" % (chamber, got, dict(expected)))
        check(limits, "%s: no limit from the legend" % chamber)
        for limit, share, above in limits:
            n = sum(1 for ph in phs if round(ph * 100) > round(limit * 100))
            check(above == n and abs(share - n / len(phs)) < 1e-9,
                  "%s: above %.2f: %r / %r, expected %d of %d" % (chamber, limit, above, share, n, len(phs)))


def add_many_openings(db, line, count):
    """`count` openings of one half carcass pair each on an empty line: more
    than the server takes in one IN list. The pairs are slaughters of the
    line's own company (the report reads them with its parameters)."""
    serial = (DAY - datetime.date(1899, 12, 30)).days
    con = sqlite3.connect(db)
    chambers = [r[0] for r in con.execute('SELECT ID_CAMARA FROM "NORVA_MAT.CAMARA"'
                                          ' WHERE ATIVO = 1 AND TIPO_CAMARA = \'C\' ORDER BY 1')]
    registros = [r[0] for r in con.execute('SELECT DISTINCT I.ID_REGISTRO_ABATE'
                                           '  FROM "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM" I'
                                           '  JOIN "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" H'
                                           '    ON H.ID_HISTORICO_ABERTURA_CAMARA = I.ID_HISTORICO_ABERTURA_CAMARA'
                                           '  JOIN "NORVA_MAT.CAMARA" C ON C.ID_CAMARA = H.ID_CAMARA'
                                           '  JOIN "NORVA_PEC.REGISTRO_ABATE" R ON R.ID_REGISTRO_ABATE = I.ID_REGISTRO_ABATE'
                                           ' WHERE C.ATIVO = 1 AND C.TIPO_CAMARA = \'C\' AND R.CODIGO_EMPRESA ='
                                           '       (SELECT CODIGO_EMPRESA FROM "NORVA_PCP.LINHA_PRODUCAO"'
                                           '         WHERE ID_LINHA_PRODUCAO = ?) ORDER BY 1', (line,))]
    first_opening = con.execute('SELECT MAX(ID_HISTORICO_ABERTURA_CAMARA) FROM "NORVA_PEC.HISTORICO_ABERTURA_CAMARA"'
                                ).fetchone()[0] + 1
    first_item = con.execute('SELECT MAX(ID_HIST_ABERTURA_CAMARA_ITEM) FROM "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM"'
                             ).fetchone()[0] + 1
    for n in range(count):
        opening = first_opening + n
        con.execute('INSERT INTO "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA,'
                    ' ID_LINHA_PRODUCAO, DATA_ABATE, DATA_ABERTURA_CAMARA, MATURACAO) VALUES (?, ?, ?, ?, ?, 0)',
                    (opening, chambers[n % len(chambers)], line, serial, serial + 0.2 + n * 0.0005))
        for band in (1, 2):
            con.execute('INSERT INTO "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM" (ID_HIST_ABERTURA_CAMARA_ITEM,'
                        ' ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE, BANDA, VALOR_PH, RESULTADO_CLASSIFICACAO)'
                        ' VALUES (?, ?, ?, ?, ?, \'EX\')',
                        (first_item + 2 * n + band - 1, opening, registros[n % len(registros)], band,
                         5.5 + (n % 50) / 100))
    con.commit()
    con.close()


def check_many_openings(bin_dir, work, db):
    """A day of 1,107 openings: every half carcass, a totals block per
    opening and a grand total that counts them all."""
    line, count = 11, 1107
    add_many_openings(db, line, count)
    xlsx = os.path.join(work, "many.xlsx")
    run(os.path.join(bin_dir, "r10ph"), "--connect", os.path.join(work, "plant.connection"), "--linha", str(line),
        "--data", DAY.strftime("%d/%m/%Y"), "--xlsx", xlsx)
    book = openpyxl.load_workbook(xlsx)
    halves = book["Meias carcaças"].max_row - 1
    totals = [r[4] for r in book["Totais"].iter_rows(values_only=True) if r[2] == "Total de Meias Carcaças"]
    check(halves == 2 * count, "%d half carcasses for %d openings" % (halves, count))
    check(len(totals) == count + 1 and totals[:-1] == [2] * count and totals[-1] == 2 * count,
          "%d totals blocks, grand total %r" % (len(totals), totals[-1:]))


def check_unwritable(bin_dir, work):
    """A workbook that cannot be written is an error naming the file, and
    nothing is left in its place. (A missing folder is made: a plain file
    where the folder should be is what stops it.)"""
    blocker = os.path.join(work, "not-a-folder")
    with open(blocker, "w"):
        pass
    target = os.path.join(blocker, "R10.xlsx")
    result = subprocess.run([os.path.join(bin_dir, "r10ph"), "--connect", os.path.join(work, "plant.connection"),
                             "--linha", str(LINE), "--data", DAY.strftime("%d/%m/%Y"), "--xlsx", target],
                            capture_output=True, text=True, env=PLANT_ENV)
    check(result.returncode == 1, "an unwritable workbook exited %d" % result.returncode)
    check(target in result.stderr and "não foi possível gravar" in result.stderr, "message: " + result.stderr)
    check("gravada" not in result.stdout, "reported as written: " + result.stdout)
    check(os.path.isfile(blocker) and os.path.getsize(blocker) == 0, "the file in the way was touched")


def main():
    bin_dir = sys.argv[1]
    locales = subprocess.run(["locale", "-a"], capture_output=True, text=True).stdout.lower()
    check("pt_br.utf8" in locales or "pt_br.utf-8" in locales, "the locale pt_BR.UTF-8 is not installed")
    with tempfile.TemporaryDirectory() as work:
        db = os.path.join(work, "plant.db")
        run(os.path.join(bin_dir, "norva-demo-db"), "--out", db, "--first-date", DAY.strftime("%d/%m/%Y"),
            "--days", "1")
        plant_texts(db)
        pdf, xlsx = os.path.join(work, "R10.pdf"), os.path.join(work, "R10.xlsx")
        run(os.path.join(bin_dir, "r10ph"), "--connect", os.path.join(work, "plant.connection"), "--linha",
            str(LINE), "--data", DAY.strftime("%d/%m/%Y"), "--pdf", pdf, "--xlsx", xlsx)
        book = openpyxl.load_workbook(xlsx)
        check(book.sheetnames == ["Meias carcaças", "Totais", "pH"], "sheets %r" % book.sheetnames)
        check(book.properties.title == "R10 - Registro de pH em Meias Carcaças", "title %r" % book.properties.title)
        check(DAY.strftime("%d/%m/%Y") in (book.properties.subject or ""), "subject %r" % book.properties.subject)
        check_no_formulas(book)
        check_halves(book["Meias carcaças"], db)
        check_totals(book["Totais"], pdf)
        check_print_setup(book["Meias carcaças"], "$1:$1")
        check_print_setup(book["Totais"], "$1:$1")
        check_print_setup(book["pH"], None)
        phs = collections.defaultdict(list)
        for row in book["Meias carcaças"].iter_rows(min_row=2, values_only=True):
            if row[7] is not None:
                phs[row[0]].append(row[7])
        check_ph(book["pH"], dict(phs))
        check_unwritable(bin_dir, work)
        check_many_openings(bin_dir, work, db)
    print("ok")


if __name__ == "__main__":
    main()
