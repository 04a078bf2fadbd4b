#!/usr/bin/env bash
# Builds the R10 benchmark and runs it: bench.sh [BUILD_DIR] [bench_r10 args...]
# The stand-in days are built on the first run and kept in BUILD_DIR/bench-r10-data.
# Exit status: 0 every target met, 2 a target missed, 1 the benchmark failed.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="${1:-$ROOT/build}"
shift || true
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DNORVA_BENCH=ON >/dev/null
# Two jobs at most: the benchmark machines have two cores.
cmake --build "$BUILD" -j2 --target bench_r10
exec "$BUILD/bin/bench_r10" "$@"
