#!/usr/bin/env bash
# The fit check over a large plant day: 6,000 head in 40 chambers, in each
# situation, with the lot, chamber and destination filters off and on. Any
# text that does not fit its box fails the run (r10ph --check-fit).
#   large_day_fit_test.sh BIN_DIR
set -euo pipefail
bin=${1:?usage: $0 BIN_DIR}
work=$(mktemp -d "${TMPDIR:-/tmp}/norva-large-day.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$bin/norva-demo-db" --out "$work/large.db" --first-date 10/12/2026 --days 1 \
  --heads-per-day 6000 --chambers 40 --force >/dev/null

failed=0
for situacao in conforme nao-conforme todas; do
  for filtros in off on; do
    args=(--connect "$work/large.connection" --linha 10 --data 10/12/2026 --situacao "$situacao"
          --check-fit --pdf "$work/R10-$situacao-$filtros.pdf")
    [ "$filtros" = on ] && args+=(--lotes 1,2,3,4,5,6,7,8,9,10,11,12 --camaras 101,102,103,105,108,113,121,134
                                  --destinos ME,MI,CHINA,UE)
    status=0
    "$bin/r10ph" "${args[@]}" >"$work/out.txt" 2>"$work/err.txt" || status=$?
    if [ "$status" -ne 0 ]; then
      echo "FAIL: situation $situacao, filters $filtros: exit $status"
      cat "$work/err.txt"
      failed=1
    else
      echo "ok: situation $situacao, filters $filtros"
    fi
  done
done
exit "$failed"
