"""The half carcasses a run of the R10 should print, read from the stand-in
database with statements of our own (not the report's).

Selection, as this checker reads the report's rules:
- the chamber openings of the production line on the slaughter date
  (HISTORICO_ABERTURA_CAMARA.DATA_ABATE), in chambers that are active and of
  the cooling kind ('C');
- every half carcass kept in such an opening (band 1 is side A, band 2 side B);
- its destination ("Habilitação") is the half's pH origin: side A takes the
  record's PROCEDENCIA_PH, side B its PROCEDENCIA_PH_B and else PROCEDENCIA_PH,
  both fall back to the lot's destination;
- --camaras lists chamber codes (CODIGO_CAMARA), --lotes lot numbers of the day
  (LOTE_ABATE.SEQUENCIA), --destinos destination codes (SIGLA, exact text);
  an empty list does not filter;
- the situation looks at the slaughter record's classification: "conforme" is
  'EX', "nao-conforme" any other classification; a record without a
  classification is neither and prints only under "todas";
- a company without a parameters row is not a reason to leave its half
  carcasses out: the record must print them or not be produced at all.
Dates are stored as day numbers counted from 30/12/1899, as the host does.
"""

import sqlite3
import urllib.parse
from dataclasses import dataclass
from datetime import datetime, timedelta

_EPOCH = datetime(1899, 12, 30)

_HALVES = """
SELECT h.ID_HISTORICO_ABERTURA_CAMARA, c.CODIGO_CAMARA,
       c.NUMERO_CAMARA || ' - ' || c.DESCRICAO,
       h.DATA_FECHAMENTO_CAMARA, h.DATA_ABERTURA_CAMARA,
       h.DATA_INICIO_COLETA, h.DATA_FIM_COLETA,
       l.SEQUENCIA, r.SEQUENCIA_ABATE, i.BANDA, i.VALOR_PH,
       r.RESULTADO_CLASSIFICACAO, COALESCE(d.NUMERO_DIA, r.NUMERO_BRINCO), da.SIGLA
  FROM "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" h
  JOIN "NORVA_MAT.CAMARA" c ON c.ID_CAMARA = h.ID_CAMARA
  JOIN "NORVA_PEC.HISTORICO_ABERTURA_CAMARA_ITEM" i
    ON i.ID_HISTORICO_ABERTURA_CAMARA = h.ID_HISTORICO_ABERTURA_CAMARA
  JOIN "NORVA_PEC.REGISTRO_ABATE" r ON r.ID_REGISTRO_ABATE = i.ID_REGISTRO_ABATE
  JOIN "NORVA_PEC.LOTE_ABATE" l ON l.ID_LOTE_ABATE = r.ID_LOTE_ABATE
  LEFT JOIN "NORVA_PEC.DIA" d ON d.ID_DIA = r.ID_DIA
  LEFT JOIN "NORVA_PEC.DESTINO_ABATE" da ON da.ID_DESTINO_ABATE =
       CASE i.BANDA WHEN 1 THEN COALESCE(r.PROCEDENCIA_PH, l.ID_DESTINO_ABATE)
                    ELSE COALESCE(r.PROCEDENCIA_PH_B, r.PROCEDENCIA_PH, l.ID_DESTINO_ABATE) END
 WHERE h.ID_LINHA_PRODUCAO = ? AND h.DATA_ABATE = ?
   AND c.ATIVO = 1 AND c.TIPO_CAMARA = 'C' AND i.BANDA IN (1, 2)
"""


@dataclass(frozen=True)
class Opening:
    ident: int
    chamber_code: int
    chamber: str  # as the header prints it: "<number> - <description>"
    fechamento: str
    abertura: str
    inicio_coleta: str
    fim_coleta: str


@dataclass(frozen=True)
class Half:
    opening: Opening
    lote: int
    sequencia: int
    banda: str  # "A" or "B"
    ph: str  # as printed: "5,70", or "" without a reading
    sisbov: str
    habilitacao: str

    @property
    def key(self):
        return (self.lote, self.sequencia, self.banda)


def _open(db_path):
    # Read only: the checker must never change the day it checks.
    return sqlite3.connect("file:%s?mode=ro" % urllib.parse.quote(db_path), uri=True)


def date_time_text(value):
    """A stored day number as the header prints it: dd/mm/yyyy hh:mm:ss."""
    if value is None or value == "":
        return ""
    seconds = round(float(value) * 86400)
    return (_EPOCH + timedelta(seconds=seconds)).strftime("%d/%m/%Y %H:%M:%S")


def day_number(date_text):
    """dd/mm/yyyy as a stored day number."""
    day = datetime.strptime(date_text, "%d/%m/%Y")
    return (day - _EPOCH).days


def _situation_keeps(situacao, classification):
    if situacao == "conforme":
        return classification == "EX"
    if situacao == "nao-conforme":
        return classification is not None and classification != "EX"
    return True


def _ph_text(value):
    if value is None:
        return ""
    return ("%.2f" % float(value)).replace(".", ",")


def selected_halves(db_path, linha, data, situacao, lotes, camaras, destinos):
    """Every half carcass the run selects, in no particular order."""
    with _open(db_path) as db:
        rows = db.execute(_HALVES, (linha, day_number(data))).fetchall()
    openings = {}
    halves = []
    for (ident, code, chamber, fech, abert, inicio, fim, lote, seq, banda, ph, classification,
         sisbov, sigla) in rows:
        if camaras and int(code) not in camaras:
            continue
        if lotes and int(lote) not in lotes:
            continue
        if destinos and sigla not in destinos:
            continue
        if not _situation_keeps(situacao, classification):
            continue
        opening = openings.setdefault(ident, Opening(
            int(ident), int(code), chamber, date_time_text(fech), date_time_text(abert),
            date_time_text(inicio), date_time_text(fim)))
        halves.append(Half(opening, int(lote), int(seq), "A" if int(banda) == 1 else "B",
                           _ph_text(ph), sisbov or "", sigla or ""))
    return halves


def day_openings(db_path, linha, data):
    """Every chamber opening of the line on the date, selected or not."""
    query = """
SELECT h.ID_HISTORICO_ABERTURA_CAMARA, c.CODIGO_CAMARA, c.NUMERO_CAMARA || ' - ' || c.DESCRICAO,
       h.DATA_FECHAMENTO_CAMARA, h.DATA_ABERTURA_CAMARA, h.DATA_INICIO_COLETA, h.DATA_FIM_COLETA
  FROM "NORVA_PEC.HISTORICO_ABERTURA_CAMARA" h
  JOIN "NORVA_MAT.CAMARA" c ON c.ID_CAMARA = h.ID_CAMARA
 WHERE h.ID_LINHA_PRODUCAO = ? AND h.DATA_ABATE = ?"""
    with _open(db_path) as db:
        rows = db.execute(query, (linha, day_number(data))).fetchall()
    return [Opening(int(i), int(c), ch, date_time_text(f), date_time_text(a), date_time_text(s),
                    date_time_text(e)) for i, c, ch, f, a, s, e in rows]
