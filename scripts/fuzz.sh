#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each over
# its seed corpus for a bounded time: fuzz.sh [SECONDS_EACH] (default 30;
# seven targets, so three and a half minutes in all).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-30}"

# target  seed corpora (under fuzz/; the module's statements where the data module and the report keep them)
targets=(
  "fuzz_bridge           corpus ../src/data/sql ../src/reports/ph/sql"
  "fuzz_format_models    seeds/format_models"
  "fuzz_connection_text  seeds/connection_text"
  "fuzz_settings         seeds/settings"
  "fuzz_design_json      seeds/design_json"
  "fuzz_table_files      seeds/table_files"
  "fuzz_archive          seeds/archive"
)

cmake -S "$root" -B "$build" -G Ninja \
  -DNORVA_FUZZ=ON -DNORVA_TESTS=OFF -DNORVA_BENCH=OFF \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
names=()
for entry in "${targets[@]}"; do
  read -r name _ <<<"$entry"
  names+=("$name")
done
cmake --build "$build" --target "${names[@]}" -j2

export QT_QPA_PLATFORM=offscreen
for entry in "${targets[@]}"; do
  read -r name seeds <<<"$entry"
  seedDirs=()
  for seed in $seeds; do seedDirs+=("$root/fuzz/$seed"); done
  echo "== $name (${seconds} s)"
  # New inputs go to a scratch folder; the committed seeds stay as they are.
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work"
  "$build/bin/$name" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 "$work" "${seedDirs[@]}"
done
