#!/usr/bin/env bash
# Prints the demo day through r10ph to a real print queue (a private CUPS
# with a PDF printer) and checks the pages that arrive against the PDF that
# r10ph writes for the same day. Fails when CUPS cannot start.
# Usage: print_queue_test.sh BIN_DIR PROJECT_ROOT
set -euo pipefail
bin="$1"
root="$2"
export QT_QPA_PLATFORM=offscreen
work="$(mktemp -d /tmp/norva-print-test.XXXXXX)"
source "$root/scripts/cups-queue.sh"
cleanup() { cups_queue_stop; rm -rf "$work"; }
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cups_queue_start "norva_r10_$$" || fail "the CUPS print system could not start"

day=10/12/2026
"$bin/norva-demo-db" --out "$work/plant.db" --first-date "$day" --days 1 --heads-per-day 60 >"$work/demo.txt"
line="$(awk '/^Production lines/ { getline; print $1; exit }' "$work/demo.txt")"
[ -n "$line" ] || fail "no production line in the demo plant"
report=(--connect "$work/plant.connection" --linha "$line" --data "$day")

"$bin/r10ph" "${report[@]}" --pdf "$work/direct.pdf" >/dev/null
"$bin/r10ph" "${report[@]}" --print "$NORVA_TEST_PRINTER" || fail "r10ph --print $NORVA_TEST_PRINTER failed"

# The job is done when the queue is empty again.
for _ in $(seq 1 240); do
  [ -z "$(lpstat -o "$NORVA_TEST_PRINTER")" ] && break
  sleep 0.5
done
[ -z "$(lpstat -o "$NORVA_TEST_PRINTER")" ] || fail "the print job did not finish: $(lpstat -o "$NORVA_TEST_PRINTER")"
shopt -s nullglob
printed=("$NORVA_TEST_PRINT_OUT"/*.pdf)
[ "${#printed[@]}" -eq 1 ] || fail "expected one printed document, found ${#printed[@]}"

pages() { pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }'; }
expected_pages="$(pages "$work/direct.pdf")"
printed_pages="$(pages "${printed[0]}")"
[ "$printed_pages" = "$expected_pages" ] || fail "the queue got $printed_pages pages, the report has $expected_pages"

# The same pages arrive: the PDF printer turns text into drawn glyphs, so
# they are compared as pictures, page by page.
"${PAGES_MATCH:-$bin/pages_match}" "$work/direct.pdf" "${printed[0]}" || fail "the printed pages differ from the report"
echo "printed $printed_pages pages on $NORVA_TEST_PRINTER"
