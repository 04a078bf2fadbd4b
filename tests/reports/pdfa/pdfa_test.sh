#!/usr/bin/env bash
# Every PDF the programs write held against the PDF/A-1b checker
# (check_pdfa.py) on whole plant days:
#   demo:  the demo day printed with and without filters, every line of the
#          day (--all-lines), and the day reopened from its archive by
#          norva-viewer; the document information must name the report, the
#          line, the day, the situation, the filters and the database user;
#   large: a 6,000-head day in 40 chambers.
#   pdfa_test.sh BIN_DIR demo|large
# Needs python3-pdfminer; NORVA_PYTHON3 names the interpreter (/usr/bin/python3).
set -euo pipefail
bin=${1:?usage: $0 BIN_DIR demo|large}
set_name=${2:?usage: $0 BIN_DIR demo|large}
python=${NORVA_PYTHON3:-/usr/bin/python3}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/norva-pdfa.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}

check() {  # check PDF WHAT
  if "$python" "$here/check_pdfa.py" "$1" >"$work/check.txt" 2>&1; then
    echo "ok: $2: $(sed 's/.*: //' "$work/check.txt")"
  else
    fail "$2:"
    sed 's/^/    /' "$work/check.txt"
  fi
}

# expect_info PDF WHAT FIELD TEXT: pdfinfo's FIELD holds TEXT.
expect_info() {
  local value
  value=$(pdfinfo -isodates "$1" | sed -n "s/^$3: *//p")
  if [[ "$value" != *"$4"* ]]; then
    fail "$2: $3 is \"$value\", without \"$4\""
  fi
}

r10ph() {  # r10ph NAME ARGS...: exit 0 or the run fails
  local name=$1
  shift
  if ! "$bin/r10ph" --connect "$work/$name.connection" "$@" >"$work/out.txt" 2>"$work/err.txt"; then
    fail "r10ph $*:"
    cat "$work/err.txt"
    return 1
  fi
}

case "$set_name" in
  demo)
    "$bin/norva-demo-db" --out "$work/demo.db" --first-date 10/12/2026 --days 2 --force >/dev/null
    user=$(sed -n 's/^USER NAME=//p' "$work/demo.connection")
    [ -n "$user" ] || fail "the demo connection names no user"

    r10ph demo --linha 10 --data 10/12/2026 --situacao todas --archive "$work/todas.raf" &&
      r10ph demo --linha 10 --data 10/12/2026 --situacao todas --pdf "$work/todas.pdf" && {
      check "$work/todas.pdf" "demo day, no filters"
      expect_info "$work/todas.pdf" "demo day" Title "Report"
      expect_info "$work/todas.pdf" "demo day" Subject "R10 - Registro de pH em Meias Carcaças; Linha: "
      expect_info "$work/todas.pdf" "demo day" Subject "Data do abate: 10/12/2026; Situação: Todas; Câmaras: <Todas>"
      expect_info "$work/todas.pdf" "demo day" Author "$user"
      expect_info "$work/todas.pdf" "demo day" Keywords "R10, pH"
      expect_info "$work/todas.pdf" "demo day" CreationDate "$(date +%Y-%m-%d)"
      # Reopened years later: the same record, still PDF/A, still saying what it holds.
      if "$bin/norva-viewer" --pdf "$work/reaberto.pdf" "$work/todas.raf" >/dev/null 2>"$work/err.txt"; then
        check "$work/reaberto.pdf" "the archive of the demo day through norva-viewer"
        expect_info "$work/reaberto.pdf" "norva-viewer" Title "Report"
        expect_info "$work/reaberto.pdf" "norva-viewer" Subject "Data do abate: 10/12/2026; Situação: Todas"
        expect_info "$work/reaberto.pdf" "norva-viewer" Author "$user"
      else
        fail "norva-viewer --pdf:"
        cat "$work/err.txt"
      fi
    }
    r10ph demo --linha 10 --data 10/12/2026 --situacao conforme --lotes 1,3 --camaras 101,103 \
      --destinos ME,CHINA --pdf "$work/filtros.pdf" && {
      check "$work/filtros.pdf" "demo day, conforming, with filters"
      expect_info "$work/filtros.pdf" "with filters" Subject "Situação: Conforme; Câmaras: 101, 103"
      expect_info "$work/filtros.pdf" "with filters" Subject "Destinos: ME, CHINA"
    }
    mkdir "$work/linhas"
    r10ph demo --data 10/12/2026 --all-lines --out-dir "$work/linhas" --formats pdf && {
      count=0
      for pdf in "$work"/linhas/*.pdf; do
        check "$pdf" "--all-lines, $(basename "$pdf")"
        count=$((count + 1))
      done
      [ "$count" -ge 2 ] || fail "--all-lines wrote $count PDFs"
    }
    ;;
  large)
    "$bin/norva-demo-db" --out "$work/d6k.db" --heads-per-day 6000 --chambers 40 --days 1 \
      --first-date 02/06/2025 --force >/dev/null
    r10ph d6k --linha 10 --data 02/06/2025 --situacao todas --pdf "$work/d6k.pdf" &&
      check "$work/d6k.pdf" "6,000-head day in 40 chambers"
    ;;
  *)
    echo "usage: $0 BIN_DIR demo|large" >&2
    exit 2
    ;;
esac
exit "$failed"
