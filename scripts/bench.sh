#!/usr/bin/env bash
# Builds the R10 benchmark and runs it:
#   bench.sh [BUILD_DIR] [--baseline REV] [bench_r10 args...]
# The stand-in days are built on the first run and kept in BUILD_DIR/bench-r10-data.
# --baseline REV also builds r10ph as it was at REV (from `git archive`, in a
# temporary folder removed afterwards; BASELINE_BUILD=DIR uses a build of REV
# already made there instead) and runs `r10ph --pdf` of S1 with both builds,
# BENCH_ROUNDS (7) times each turn about, pinned to one core and to two; then
# counts the instructions of one run of each under callgrind.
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
trap 'rm -rf "$WORK"' EXIT
# A plain copy of the tree at REV: no worktree of the repository is touched.
BASE_BUILD="${BASELINE_BUILD:-$WORK/build}"
if [[ -z "${BASELINE_BUILD:-}" ]]; then
  mkdir -p "$WORK/src"
  git -C "$ROOT" archive "$REV" | tar -x -C "$WORK/src"
  echo "bench.sh: building r10ph at ${REV:0:7}..." >&2
  cmake -S "$WORK/src" -B "$BASE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BASE_BUILD" -j2 --target r10ph >/dev/null
fi

DATA="$BUILD/bench-r10-data"
CONNECTION="$(ls "$DATA"/S1-*.connection | head -n 1)"
LINE="$(cat "${CONNECTION%.connection}.line")"
export QT_QPA_PLATFORM=offscreen
run_s1() {  # r10ph --pdf of S1 with the build $1 into $2, after the command prefix in the rest
  local bin="$1" pdf="$2"
  shift 2
  "$@" "$bin" --connect "$CONNECTION" --linha "$LINE" --data 02/06/2025 --pdf "$pdf" >/dev/null 2>&1 \
    || { echo "bench.sh: $bin failed" >&2; exit 1; }
}
wall_ms() {  # wall time of one run_s1, in ms
  local start end
  start=$(date +%s%N)
  run_s1 "$@"
  end=$(date +%s%N)
  echo $(( (end - start) / 1000000 ))
}
median() { printf '%s\n' "$@" | sort -n | sed -n "$(( ($# + 1) / 2 ))p"; }
ROUNDS="${BENCH_ROUNDS:-7}"
echo
echo "S1 r10ph --pdf against ${REV:0:7}, medians of $ROUNDS runs taken turn about (load: $(uptime | sed 's/.*load average: //'))"
# On one core and on two (taskset): the PDF's second thread needs the second.
for cores in 1 2; do
  limit=0.80
  [[ $cores -eq 2 ]] && limit=0.60
  base=() now=()
  for ((round = 1; round <= ROUNDS; round++)); do
    base+=("$(wall_ms "$BASE_BUILD/bin/r10ph" "$WORK/base.pdf" taskset -c "0-$((cores - 1))")")
    now+=("$(wall_ms "$BUILD/bin/r10ph" "$WORK/now.pdf" taskset -c "0-$((cores - 1))")")
  done
  b="$(median "${base[@]}")"
  n="$(median "${now[@]}")"
  ratio="$(awk -v n="$n" -v b="$b" 'BEGIN { printf "%.2f", n / b }')"
  echo "  $cores core(s): at ${REV:0:7} ${b} ms (${base[*]}); this build ${n} ms (${now[*]})"
  if awk -v r="$ratio" -v l="$limit" 'BEGIN { exit !(r <= l) }'; then
    echo "  PASS  S1 r10ph --pdf on $cores core(s) / at ${REV:0:7}: $ratio (limit $limit)"
  else
    echo "  FAIL  S1 r10ph --pdf on $cores core(s) / at ${REV:0:7}: $ratio (limit $limit)"
    status=2
  fi
done
same="differs"
if pdftotext -layout "$WORK/base.pdf" - 2>/dev/null | cmp -s - <(pdftotext -layout "$WORK/now.pdf" - 2>/dev/null); then
  same="same text"
fi
pages() { pdfinfo "$1" 2>/dev/null | sed -n 's/^Pages: *//p'; }
echo "  PDFs: $same; pages $(pages "$WORK/base.pdf") and $(pages "$WORK/now.pdf");" \
  "bytes $(stat -c %s "$WORK/base.pdf") and $(stat -c %s "$WORK/now.pdf")"

# Instructions, which the machine's load does not move (callgrind counts
# both threads of the PDF).
if command -v valgrind >/dev/null; then
  instructions() {
    run_s1 "$1" "$WORK/cg.pdf" valgrind --tool=callgrind --callgrind-out-file="$WORK/cg.out"
    callgrind_annotate "$WORK/cg.out" 2>/dev/null | sed -n 's/^\([0-9,]*\) .*PROGRAM TOTALS.*/\1/p'
  }
  echo "  instructions (callgrind): at ${REV:0:7} $(instructions "$BASE_BUILD/bin/r10ph"), this build $(instructions "$BUILD/bin/r10ph")"
fi
exit "$status"
