#!/usr/bin/env bash
# The whole test job on a fresh machine: install, build, test; then the same
# tests under AddressSanitizer and UndefinedBehaviorSanitizer; then the fuzz
# targets build and run over their corpus.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

echo "== locale check (no number conversion through the C library's locale)"
bash scripts/check-locale.sh

echo "== build (release)"
bash scripts/build.sh "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
echo "== test (release)"
ctest --test-dir "$ROOT/build" --output-on-failure -j2 --timeout 300
echo "== test (release, again under the plant's locale pt_BR.UTF-8)"
LC_ALL=pt_BR.UTF-8 ctest --test-dir "$ROOT/build" --output-on-failure -j2 --timeout 300

echo "== build (address and undefined-behaviour sanitizers)"
bash scripts/build.sh "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DNORVA_SANITIZE=ON -DNORVA_BENCH=OFF
echo "== test (sanitizers)"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$ROOT/build-asan" --output-on-failure -j2 --timeout 600

if [ -d "$ROOT/fuzz" ]; then
  echo "== fuzz targets"
  bash scripts/fuzz.sh
fi
