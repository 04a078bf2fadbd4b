#!/usr/bin/env bash
# Builds the R10 benchmark and runs it:
#   bench.sh [BUILD_DIR] [--baseline REV] [bench_r10 args...]
# The stand-in days are built on the first run and kept in BUILD_DIR/bench-r10-data.
# --baseline REV also builds r10ph as it was at REV (in a temporary git worktree,
# removed afterwards) and times `r10ph --pdf` on S1 with both builds, turn about.
# Exit status: 0 every target met, 2 a target missed, 1 the benchmark failed.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$ROOT/build"
if [[ $# -gt 0 && "$1" != --* ]]; then
  BUILD="$1"
  shift
fi
BASELINE=""
ARGS=()
while [[ $# -gt 0 ]]; do
  case "$1" in
    --baseline)
      [[ $# -ge 2 ]] || { echo "bench.sh: --baseline needs a revision" >&2; exit 1; }
      BASELINE="$2"
      shift 2 ;;
    *) ARGS+=("$1"); shift ;;
  esac
done

cmake -S "$ROOT" -B "$BUILD" -G Ninja -DNORVA_BENCH=ON >/dev/null
# Two jobs at most: the benchmark machines have two cores.
cmake --build "$BUILD" -j2 --target bench_r10 r10ph

status=0
"$BUILD/bin/bench_r10" "${ARGS[@]}" || status=$?
[[ $status -le 2 ]] || exit 1
[[ -z "$BASELINE" ]] && exit "$status"

# --- the same run at the baseline revision -----------------------------------
REV="$(git -C "$ROOT" rev-parse --verify "$BASELINE^{commit}")" || { echo "bench.sh: no revision $BASELINE" >&2; exit 1; }
WORK="$(mktemp -d)"
cleanup() {
  git -C "$ROOT" worktree remove --force "$WORK/src" >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
git -C "$ROOT" worktree add --detach "$WORK/src" "$REV" >/dev/null 2>&1
echo "bench.sh: building r10ph at ${REV:0:7}..." >&2
cmake -S "$WORK/src" -B "$WORK/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$WORK/build" -j2 --target r10ph >/dev/null

DATA="$BUILD/bench-r10-data"
CONNECTION="$(ls "$DATA"/S1-*.connection | head -n 1)"
LINE="$(cat "${CONNECTION%.connection}.line")"
export QT_QPA_PLATFORM=offscreen
wall_ms() {  # wall time of one `r10ph --pdf` of S1, in ms
  local start end
  start=$(date +%s%N)
  "$1" --connect "$CONNECTION" --linha "$LINE" --data 02/06/2025 --pdf "$2" >/dev/null 2>&1 \
    || { echo "bench.sh: $1 failed" >&2; exit 1; }
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
base=() now=()
for round in 1 2 3; do
  base+=("$(wall_ms "$WORK/build/bin/r10ph" "$WORK/base.pdf")")
  now+=("$(wall_ms "$BUILD/bin/r10ph" "$WORK/now.pdf")")
done
b="$(median "${base[@]}")"
n="$(median "${now[@]}")"
same="differs"
if pdftotext -layout "$WORK/base.pdf" - 2>/dev/null | cmp -s - <(pdftotext -layout "$WORK/now.pdf" - 2>/dev/null); then
  same="same text"
fi
echo
echo "S1 r10ph --pdf, median of 3 taken turn about (load: $(uptime | sed 's/.*load average: //'))"
echo "  at ${REV:0:7}: ${b} ms (${base[*]})"
echo "  this build: ${n} ms (${now[*]}); PDFs: $same"
ratio="$(awk -v n="$n" -v b="$b" 'BEGIN { printf "%.2f", n / b }')"
if awk -v r="$ratio" 'BEGIN { exit !(r <= 0.8) }'; then
  echo "  PASS  S1 r10ph --pdf / at ${REV:0:7}: $ratio (limit 0.80)"
else
  echo "  FAIL  S1 r10ph --pdf / at ${REV:0:7}: $ratio (limit 0.80)"
  status=2
fi
exit "$status"
