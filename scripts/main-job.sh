#!/usr/bin/env bash
# The main job on a fresh machine: install, build, create the demo plant's
# database and write the R10 report of its first day as a PDF.
# With a display (or --gui) it opens the report in the host program instead.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

GUI=0
[ "${1:-}" = "--gui" ] && GUI=1

# Only what building and running need: the test stack stays out.
bash scripts/install-deps.sh run build
echo "== build"
bash scripts/build.sh "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVA_TESTS=OFF -DNORVA_BENCH=OFF
BIN="$ROOT/build/bin"

OUT="$ROOT/out"
mkdir -p "$OUT"
DAY="10/12/2026"
LINE=10
echo "== demo database"
"$BIN/norva-demo-db" --out "$OUT/demo.db" --first-date "$DAY" --days 2 --force

if [ "$GUI" = 1 ]; then
  exec "$BIN/norva-host" --connect "$OUT/demo.connection" --open modal
fi

echo "== R10 report"
"$BIN/r10ph" --connect "$OUT/demo.connection" --linha "$LINE" --data "$DAY" --pdf "$OUT/R10-demo.pdf"
echo "The R10 report of line $LINE on $DAY is in $OUT/R10-demo.pdf"
