#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz and runs each over
# its seed corpus for a bounded time: fuzz.sh [SECONDS_EACH] (default 30;
# eight targets, so four minutes in all; `fuzz.sh 300` for a
# longer run).
#
# Every target runs even when one before it finds something; the script
# fails at the end naming each target that did. A finding's input is kept in
# fuzz/findings/<target>/ (commit it once fixed: it is read back as a seed on
# every later run, so the same input is tried again each time).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${1:-30}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "fuzz.sh: the time per target must be a whole number of seconds, not '$seconds'" >&2
  exit 2
fi

# target  seed corpora (under fuzz/; the module's statements where the data module and the report keep them)
targets=(
  "fuzz_bridge           corpus ../src/data/sql ../src/reports/ph/sql"
  "fuzz_format_models    seeds/format_models"
  "fuzz_connection_text  seeds/connection_text"
  "fuzz_settings         seeds/settings"
  "fuzz_design_json      seeds/design_json"
  "fuzz_table_files      seeds/table_files"
  "fuzz_archive          seeds/archive"
  "fuzz_signature        seeds/signature"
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
failed=()
for entry in "${targets[@]}"; do
  read -r name seeds <<<"$entry"
  findings="$root/fuzz/findings/$name"
  seedDirs=()
  for seed in $seeds; do seedDirs+=("$root/fuzz/$seed"); done
  # Earlier findings first: a fixed one must stay fixed.
  [ -d "$findings" ] && seedDirs+=("$findings")
  echo "== $name (${seconds} s)"
  # New inputs go to a scratch folder; the committed seeds stay as they are.
  work="$build/fuzz-corpus/$name"
  mkdir -p "$work" "$findings"
  if ! "$build/bin/$name" -max_total_time="$seconds" -max_len=16384 -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/" "$work" "${seedDirs[@]}"; then
    failed+=("$name")
  fi
  rmdir "$findings" 2>/dev/null || true
done
rmdir "$root/fuzz/findings" 2>/dev/null || true

if [ "${#failed[@]}" -gt 0 ]; then
  echo "fuzz.sh: findings in ${failed[*]} (inputs kept in fuzz/findings/)" >&2
  exit 1
fi
echo "fuzz.sh: every target ran ${seconds} s without a finding"
