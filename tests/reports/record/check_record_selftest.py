#!/usr/bin/python3
"""The record checker must see each fault it exists for: small R10-like
records are written as PDFs here (one clean, one per fault) over a tiny day in
a scratch SQLite file, and the checker must pass the clean one and name the
fault in each of the others."""

import os
import sqlite3
import sys
import tempfile
import unittest
from types import SimpleNamespace

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import check_record  # noqa: E402

PAGE_H = 595.0

# One line (10), one day, one chamber (code 101) with two openings; opening 1
# keeps half carcasses 1A, 1B, opening 2 keeps 2A, 2B. Day 45000 is 15/03/2023.
DAY = """
CREATE TABLE "NORVA_MAT.CAMARA" (ID_CAMARA, CODIGO_CAMARA, NUMERO_CAMARA, DESCRICAO, TIPO_CAMARA, ATIVO);
CREATE TABLE "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" (ID_HISTORICO_ABERTURA_CAMARA, ID_CAMARA,
  ID_LINHA_PRODUCAO, DATA_ABATE, DATA_ABERTURA_CAMARA, DATA_FECHAMENTO_CAMARA, DATA_INICIO_COLETA,
  DATA_FIM_COLETA);
CREATE TABLE "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM" (ID_HISTORICO_ABERTURA_CAMARA, ID_REGISTRO_ABATE,
  BANDA, VALOR_PH);
CREATE TABLE "NORVA_PEC.REGISTRO_ABATE" (ID_REGISTRO_ABATE, ID_LOTE_ABATE, SEQUENCIA_ABATE, NUMERO_BRINCO,
  ID_DIA, PROCEDENCIA_PH, PROCEDENCIA_PH_B, RESULTADO_CLASSIFICACAO);
CREATE TABLE "NORVA_PEC.LOTE_ABATE" (ID_LOTE_ABATE, SEQUENCIA, ID_DESTINO_ABATE);
CREATE TABLE "NORVA_PEC.DIA" (ID_DIA, NUMERO_DIA);
CREATE TABLE "NORVA_PEC.DESTINO_ABATE" (ID_DESTINO_ABATE, SIGLA);
INSERT INTO "NORVA_MAT.CAMARA" VALUES (1, 101, 1, 'CAMARA 01', 'C', 1);
INSERT INTO "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" VALUES
  (1, 1, 10, 45000, 45000.25, 45001.125, 45001.25, 45001.375),
  (2, 1, 10, 45000, 45000.5, 45001.5, 45001.625, 45001.75);
INSERT INTO "NORVA_PEC.LOTE_ABATE" VALUES (1, 7, 1);
INSERT INTO "NORVA_PEC.DESTINO_ABATE" VALUES (1, 'ME');
INSERT INTO "NORVA_PEC.REGISTRO_ABATE" VALUES
  (1, 1, 1, '105000000000001', NULL, NULL, NULL, 'EX'),
  (2, 1, 2, '105000000000002', NULL, NULL, NULL, 'EX');
INSERT INTO "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM" VALUES
  (1, 1, 1, 5.7), (1, 1, 2, 5.6), (2, 2, 1, 5.8), (2, 2, 2, 5.9);
"""

HEADERS = {1: ("15/03/2023 06:00:00", "16/03/2023 03:00:00"), 2: ("15/03/2023 12:00:00", "16/03/2023 12:00:00")}


class Writer:
    """A record laid out as the R10 lays it out, written as a PDF with the
    standard Helvetica fonts."""

    def __init__(self):
        self.pages = []
        self.new_page()

    def new_page(self):
        self.ops = []
        self.pages.append(self.ops)
        self.y = 160.0
        self.text(800, 146, "R10", 11, True)
        self.text(69, 559, "Inspetor de Qualidade", 8, True)

    def text(self, x, y, words, size=7, bold=False):
        font = "/F2" if bold else "/F1"
        safe = words.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")
        self.ops.append("BT %s %.2f Tf 1 0 0 1 %.2f %.2f Tm (%s) Tj ET" % (font, size, x, PAGE_H - y, safe))

    def rule(self, x0, y0, x1, y1):
        self.ops.append("%.2f %.2f m %.2f %.2f l S" % (x0, PAGE_H - y0, x1, PAGE_H - y1))

    def opening(self, n, bar=True):
        abertura, fechamento = HEADERS[n]
        y = self.y
        if bar:
            self.text(29, y + 4, "Câmara:", 9, True)
            self.text(70, y + 4, "1 - CAMARA 01", 9, True)
        self.text(43, y + 17, "Fechamento:", 8, True)
        self.text(97, y + 17, fechamento, 8)
        self.text(57, y + 28, "Abertura:", 8, True)
        self.text(97, y + 28, abertura, 8)
        self.y += 45

    def captions(self):
        y = self.y
        for x, word in ((25, "Lote"), (47, "Seq."), (64, "Banda"), (90, "Habilitação"), (145, "SISBOV"),
                        (200, "pH"), (263, "Conforme Para"), (380, "ssificação")):
            self.text(x, y, word, 7, True)
        self.y += 11

    def row(self, seq, band, ph, size=7):
        y = self.y
        self.text(36, y, "7", size)
        self.text(50, y, str(seq), size)
        self.text(73, y, band, size)
        self.text(104, y, "ME", size)
        self.text(132, y, "10500000000000%d" % seq, size)
        self.text(196, y, ph, size)
        self.text(250, y, "ME", 6)
        self.y += 10.5

    def block(self, statuses, total, split_before_sum=False, continue_after=None, marked=True, early_sum=False,
              legend=None):
        self.text(23, self.y, "Total de Meias Carcaças", 9, True)
        self.y += 15
        self.text(23, self.y, "Status", 8)
        self.text(147, self.y, "Quantidade", 7)
        self.y += 11
        self.text(23, self.y, "Número de Carcaças Aprovadas:", 7, True)
        self.y += 10
        for n, (status, qty) in enumerate(statuses):
            if n == continue_after:
                if early_sum:
                    self.quantity(total)
                self.new_page()
                self.opening(1)
                heading = "Total de Meias Carcaças (continuação)" if marked else "Total de Meias Carcaças"
                self.text(23, self.y, heading, 9, True)
                self.y += 15
            self.text(23, self.y, status, 7)
            self.quantity(qty)
        if split_before_sum:
            self.new_page()
            self.opening(1)
            self.text(23, self.y, "Status", 8)
            self.text(147, self.y, "Quantidade", 7)
            self.y += 11
        if not early_sum:
            self.quantity(total)
        self.y += 15
        if legend:
            self.legend(legend)

    def legend(self, where):
        """The opening's legend after the block's sum: on the same page, moved
        whole to the next one, or with its rows torn from its heading."""
        if where == "next":
            self.new_page()
            self.opening(1)
        self.text(23, self.y, "Legenda", 9, True)
        self.y += 12
        self.text(23, self.y, "Descrição", 8)
        self.text(200, self.y, "pH Aceito", 8)
        self.y += 11
        if where == "split":
            self.new_page()
            self.opening(1)
        self.text(23, self.y, "ME - MERCADO EXTERNO", 7)
        self.text(230, self.y, "<= 6,00", 7)
        self.y += 10.5

    def quantity(self, qty):
        self.text(184 - 3.9 * len(str(qty)), self.y, str(qty), 7)
        self.y += 10

    def geral(self, total):
        self.new_page()
        self.text(310, self.y, "Total Geral", 9, True)
        self.y += 15
        self.block([("ME", total)], total)

    def save(self, path):
        objects = ["<< /Type /Catalog /Pages 2 0 R >>", None,
                   "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
                   "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>"]
        kids = []
        for ops in self.pages:
            stream = "\n".join(ops).encode("cp1252")
            objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
            kids.append(len(objects) + 1)
            objects.append("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 842 595] /Contents %d 0 R "
                           "/Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> >>" % (len(objects)))
        objects[1] = "<< /Type /Pages /Kids [%s] /Count %d >>" % (" ".join("%d 0 R" % k for k in kids), len(kids))
        out, offsets = bytearray(b"%PDF-1.4\n"), []
        for n, body in enumerate(objects, start=1):
            offsets.append(len(out))
            out += b"%d 0 obj\n" % n + (body if isinstance(body, bytes) else body.encode()) + b"\nendobj\n"
        xref = len(out)
        out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
        out += b"".join(b"%010d 00000 n \n" % o for o in offsets)
        out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
        with open(path, "wb") as f:
            f.write(out)


def clean_record(w, **faults):
    """The day as it should print; each fault changes one thing."""
    w.opening(1)
    w.captions()
    w.row(1, "A", "5,70", size=faults.get("row_size", 7))
    w.row(1, "B", "5,60")
    if "long_block" in faults:
        # A block of 26 statuses, far more than 70 mm, over two pages.
        w.block([("ME", 2)] + [("ST%02d" % n, 0) for n in range(25)], 2, continue_after=20,
                **faults["long_block"])
    else:
        w.block([("ME", 2)] + faults.get("extra_status", []), faults.get("sum_1", 2),
                split_before_sum=faults.get("split", False))
    if faults.get("rows_under_first_header"):
        w.captions()
    elif faults.get("second_header_mid_page"):
        w.opening(2, bar=faults.get("with_bar", False))
        w.captions()
    else:
        if faults.get("heading_at_foot"):
            w.text(23, 500, "Legenda", 9, True)
        w.new_page()
        w.opening(2)
        w.captions()
    w.row(2, "A", "5,80")
    if not faults.get("missing_half"):
        w.row(2, "B", "5,90")
    if faults.get("crossing"):
        w.rule(60, w.y - 12, 60, w.y - 2)
        w.text(40, w.y - 4, "TEXTO LONGO DEMAIS", 7)
    w.block([("ME", 2)], 2)
    w.geral(faults.get("geral", 4))


class CheckRecordTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        cls.db = os.path.join(cls.dir.name, "dia.db")
        with sqlite3.connect(cls.db) as db:
            db.executescript(DAY)

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def run_checker(self, **faults):
        w = Writer()
        clean_record(w, **faults)
        pdf = os.path.join(self.dir.name, "r10.pdf")
        w.save(pdf)
        args = SimpleNamespace(pdf=pdf, db=self.db, linha=10, data="15/03/2023", situacao="todas",
                               lotes="", camaras="", destinos="", jobs=1, sem_relatorio=False)
        found, summary = check_record.check(args)
        return [v.check for v in found], summary

    def test_clean_record_passes(self):
        found, summary = self.run_checker()
        self.assertEqual(found, [])
        self.assertIn("4 linhas de meias carcaças", summary)
        self.assertIn("2 blocos de totais, 1 Total Geral", summary)

    def test_a_later_opening_may_start_mid_page_under_its_own_header(self):
        for with_bar in (False, True):
            with self.subTest(with_bar=with_bar):
                found, summary = self.run_checker(second_header_mid_page=True, with_bar=with_bar)
                self.assertEqual(found, [])
                self.assertIn("2 páginas, 2 cabeçalhos de abertura, 4 linhas", summary)

    def test_a_long_block_goes_on_under_its_marked_heading_with_its_sum_at_the_end(self):
        cases = [
            ({"marked": True}, []),
            # Repeated without the mark, the heading reads as a new block: the
            # first part is left without its sum.
            ({"marked": False}, ["bloco sem uma soma única"]),
            ({"marked": True, "early_sum": True}, ["soma antes do fim do bloco"]),
            # After the sum the legend may move on whole, but not leave its
            # heading behind.
            ({"marked": True, "legend": "next"}, []),
            ({"marked": True, "legend": "split"}, ["continuação sem '(continuação)'"]),
        ]
        for faults, expected in cases:
            with self.subTest(**faults):
                found, _ = self.run_checker(long_block=faults)
                self.assertEqual(found[:1], expected)

    def test_each_fault_is_named(self):
        cases = [
            ({"rows_under_first_header": True}, "linha sob o cabeçalho de outra abertura"),
            ({"split": True}, "bloco pequeno dividido"),
            ({"heading_at_foot": True}, "título sozinho no pé da página"),
            ({"extra_status": [("ME", 0)]}, "status repetido sob uma legenda"),
            ({"sum_1": 3}, "soma diferente das linhas"),
            ({"sum_1": 3, "extra_status": [("MI", 1)]}, "soma diferente das meias carcaças impressas"),
            ({"geral": 5}, "Total Geral diferente da contagem"),
            ({"row_size": 5.5}, "texto abaixo de 6 pt"),
            ({"crossing": True}, "texto cruza uma linha"),
            ({"missing_half": True}, "meia carcaça não impressa"),
        ]
        for faults, check in cases:
            with self.subTest(check=check):
                found, _ = self.run_checker(**faults)
                self.assertIn(check, found)

    def test_a_day_without_a_record_must_select_nothing(self):
        args = SimpleNamespace(pdf=None, db=self.db, linha=10, data="15/03/2023", situacao="todas",
                               lotes="", camaras="", destinos="", jobs=1, sem_relatorio=True)
        self.assertEqual([v.check for v in check_record.check(args)[0]], ["relatório não emitido"])
        args.lotes = "99"
        self.assertEqual(check_record.check(args)[0], [])

    def test_a_pipe_is_refused_unread(self):
        fifo = os.path.join(self.dir.name, "fila.pdf")
        os.mkfifo(fifo)
        args = SimpleNamespace(pdf=fifo, db=self.db, linha=10, data="15/03/2023", situacao="todas",
                               lotes="", camaras="", destinos="", jobs=1, sem_relatorio=False)
        with self.assertRaises(SystemExit) as refused:
            check_record.check(args)
        self.assertIn("not a regular file", str(refused.exception))


if __name__ == "__main__":
    unittest.main()
