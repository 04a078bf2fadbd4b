#!/usr/bin/env bash
# Builds the bridge's libFuzzer target with clang in build-fuzz and runs it
# over the seed corpus for a bounded time (seconds, default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-60}"

cmake -S "$root" -B "$build" -G Ninja \
  -DNORVA_FUZZ=ON -DNORVA_TESTS=OFF -DNORVA_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
cmake --build "$build" --target fuzz_bridge -j2

# New inputs go to a scratch folder; the committed seed corpus stays as it is.
work="$build/fuzz-corpus"
mkdir -p "$work"
"$build/bin/fuzz_bridge" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -rss_limit_mb=2048 -print_final_stats=1 "$work" "$root/fuzz/corpus"
