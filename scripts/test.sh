#!/usr/bin/env bash
# The whole test job on a fresh machine: install, build, test; then the unit
# and integration tests under AddressSanitizer and UndefinedBehaviorSanitizer;
# then the fuzz targets build and run over their corpus.
# Heavy checks (ctest label "heavy": print queues, large days, ...) run once,
# in the release stage. Finding no test at all is a failure, never a pass.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
cd "$ROOT"

bash scripts/install-deps.sh
export QT_QPA_PLATFORM=offscreen

echo "== layer check (no file under src/ includes a layer above its own)"
python3 scripts/check-layers.py

echo "== locale check (no number conversion through the C library's locale)"
bash scripts/check-locale.sh

echo "== build (release)"
# Tests and benchmarks are switched on explicitly: the folder may hold the
# cache of a main-job build, which switched them off.
bash scripts/build.sh "$ROOT/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVA_TESTS=ON -DNORVA_BENCH=ON
echo "== test (release)"
ctest --test-dir "$ROOT/build" --output-on-failure --no-tests=error -j2 --timeout 300
echo "== test (release, again under the plant's locale pt_BR.UTF-8; print queues once is enough)"
LC_ALL=pt_BR.UTF-8 ctest --test-dir "$ROOT/build" --output-on-failure --no-tests=error -j2 --timeout 300 -LE heavy

echo "== build (address and undefined-behaviour sanitizers)"
bash scripts/build.sh "$ROOT/build-asan" -DCMAKE_BUILD_TYPE=Debug -DNORVA_SANITIZE=ON -DNORVA_TESTS=ON \
  -DNORVA_BENCH=OFF
echo "== test (sanitizers: unit and integration tests)"
ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir "$ROOT/build-asan" --output-on-failure --no-tests=error -j2 --timeout 600 -LE heavy

if [ -d "$ROOT/fuzz" ]; then
  echo "== fuzz targets"
  bash scripts/fuzz.sh
fi
