#!/usr/bin/env bash
# The printed record read back from its PDF (check_record.py) on whole plant
# days, in the three situations with the lot, chamber and destination filters
# off and on:
#   demo:  the demo day, a copy of it in which every description the
#          report prints is as long as its column allows, a copy whose
#          sequences run past 99,999, and the line of a company without
#          parameters;
#   large: a 6,000-head day in 40 chambers and a 12,000-head day in 20.
# Each PDF must read clean: every row under its own opening's header, no small
# block split, no heading alone at a page foot, one line per status, sums that
# match their rows and the database, nothing below 6 pt or across a rule.
#   record_check_test.sh BIN_DIR demo|large
# Needs python3-pdfminer; NORVA_PYTHON3 names the interpreter (/usr/bin/python3).
set -euo pipefail
bin=${1:?usage: $0 BIN_DIR demo|large}
set_name=${2:?usage: $0 BIN_DIR demo|large}
python=${NORVA_PYTHON3:-/usr/bin/python3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/norva-record.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

failed=0

# Every description the report prints, made as long as its column allows. The
# original text stays in front so that rows remain distinct; the rest is wide
# capitals, the worst case for a cell's width.
lengthen_descriptions() {
  local db=$1 pad
  pad=$(printf 'WM%.0s' {1..60})
  sqlite3 "$db" <<SQL
UPDATE "NORVA_MAT.CAMARA" SET DESCRICAO = substr(DESCRICAO || ' $pad', 1, 40);
UPDATE "NORVA_PEC.DESTINO_ABATE" SET DESCRICAO = substr(DESCRICAO || ' $pad', 1, 60);
UPDATE "NORVA_PCP.LINHA_PRODUCAO" SET DESCRICAO = substr(DESCRICAO || ' $pad', 1, 60),
       LOCAL_PRODUCAO = substr(coalesce(LOCAL_PRODUCAO, 'LOCAL') || ' $pad', 1, 60);
UPDATE "NORVA_PEC.TIPIFICACAO_GADO" SET DESCRICAO = substr(DESCRICAO || ' $pad', 1, 40),
       MOTIVO_DESCLASSIFICACAO = substr(coalesce(MOTIVO_DESCLASSIFICACAO, 'MOTIVO') || ' $pad', 1, 100);
UPDATE "NORVA_PEC.MOTIVO_DESCLASSIFICACAO" SET DESCRICAO = substr(DESCRICAO || ' $pad', 1, 60);
UPDATE "NORVA_FIS.EMPRESA" SET CIDADE = substr(coalesce(CIDADE, 'CIDADE') || ' $pad', 1, 40);
-- A half with a pH disqualification gets every pH reason: the longest code list.
INSERT INTO "NORVA_PEC.HISTORICO_ANOMALIA"
  (ID_HISTORICO_ANOMALIA, ID_REGISTRO_ABATE, PONTO_CONTROLE, BANDA, CODIGO_MOTIVO, DATA_REGISTRO)
SELECT (SELECT max(ID_HISTORICO_ANOMALIA) FROM "NORVA_PEC.HISTORICO_ANOMALIA") + row_number() OVER (),
       a.ID_REGISTRO_ABATE, 'PH', a.BANDA, m.CODIGO, a.DATA_REGISTRO
  FROM (SELECT ID_REGISTRO_ABATE, BANDA, min(DATA_REGISTRO) DATA_REGISTRO
          FROM "NORVA_PEC.HISTORICO_ANOMALIA" WHERE PONTO_CONTROLE = 'PH'
         GROUP BY ID_REGISTRO_ABATE, BANDA) a
  JOIN "NORVA_PEC.MOTIVO_DESCLASSIFICACAO" m ON m.CODIGO BETWEEN 100 AND 199
 WHERE NOT EXISTS (SELECT 1 FROM "NORVA_PEC.HISTORICO_ANOMALIA" h
                    WHERE h.ID_REGISTRO_ABATE = a.ID_REGISTRO_ABATE AND h.BANDA = a.BANDA
                      AND h.PONTO_CONTROLE = 'PH' AND h.CODIGO_MOTIVO = m.CODIGO);
SQL
}

# Slaughter sequences past 99,999 and lots past 999: masks that once cut
# them merged different halves in the totals.
raise_sequences() {
  sqlite3 "$1" <<SQL
UPDATE "NORVA_PEC.REGISTRO_ABATE" SET SEQUENCIA_ABATE = SEQUENCIA_ABATE + 99990;
UPDATE "NORVA_PEC.LOTE_ABATE" SET SEQUENCIA = SEQUENCIA + 995;
SQL
}

# check_one NAME DATE SITUACAO LABEL [FILTERS...]: prints the day in one
# situation with the filters given and checks the PDF (line $LINHA, else 10).
check_one() {
  local name=$1 date=$2 situacao=$3 label=$4 status
  shift 4
  local pdf="$work/$name-$situacao-$label.pdf"
  local args=(--linha "${LINHA:-10}" --data "$date" --situacao "$situacao" "$@")
  status=0
  "$bin/r10ph" --connect "$work/$name.connection" "${args[@]}" --pdf "$pdf" \
    >"$work/out.txt" 2>"$work/err.txt" || status=$?
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
    echo "FAIL: $name, $situacao, filters $label: r10ph exit $status"
    cat "$work/err.txt"
    failed=1
    return
  fi
  # Exit 3 is a day without openings: the database must select nothing then.
  local record=("$pdf")
  [ "$status" -eq 3 ] && record=(--sem-relatorio)
  status=0
  "$python" "$here/check_record.py" "${record[@]}" --db "$work/$name.db" "${args[@]}" \
    --max-per-check 8 >"$work/check.txt" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: $name, $situacao, filters $label:"
    failed=1
  else
    echo "ok: $name, $situacao, filters $label:"
  fi
  sed 's/^/    /' "$work/check.txt"
  rm -f "$pdf"
}

# check_day NAME DATE FILTERS...: each situation, without filters and with
# the ones given.
check_day() {
  local name=$1 date=$2 situacao
  shift 2
  for situacao in conforme nao-conforme todas; do
    check_one "$name" "$date" "$situacao" off
    check_one "$name" "$date" "$situacao" on "$@"
  done
}

demo_db() {
  "$bin/norva-demo-db" --out "$work/$1.db" --first-date 10/12/2026 --days 2 --force >/dev/null
}

case "$set_name" in
  demo)
    demo_db demo
    check_day demo 10/12/2026 --lotes 1,3 --camaras 101,103 --destinos ME,CHINA
    demo_db longos
    lengthen_descriptions "$work/longos.db"
    check_day longos 10/12/2026 --lotes 1,3 --camaras 101,103 --destinos ME,CHINA
    demo_db altas
    raise_sequences "$work/altas.db"
    check_day altas 10/12/2026 --lotes 996,998 --camaras 101,103 --destinos ME,CHINA
    # Line 30's company has no parameters row: its halves print all the same.
    LINHA=30 check_one demo 10/12/2026 todas sem-parametros
    ;;
  large)
    large_filters=(--lotes 1,2,3,4,5,6,7,8,9,10,11,12 --camaras 101,102,103,105,108,113,121,134
                   --destinos ME,MI,CHINA,UE)
    "$bin/norva-demo-db" --out "$work/d6k.db" --heads-per-day 6000 --chambers 40 --days 1 \
      --first-date 02/06/2025 --force >/dev/null
    check_day d6k 02/06/2025 "${large_filters[@]}"
    # Two destinations only: the general legend then reaches a page foot.
    check_one d6k 02/06/2025 todas destinos --destinos ME,CHINA
    "$bin/norva-demo-db" --out "$work/d12k.db" --heads-per-day 12000 --chambers 20 --days 1 \
      --first-date 02/06/2025 --force >/dev/null
    check_day d12k 02/06/2025 "${large_filters[@]}"
    ;;
  *)
    echo "usage: $0 BIN_DIR demo|large" >&2
    exit 2
    ;;
esac
exit "$failed"
