#!/usr/bin/env bash
# Builds the Debian package from a build folder: package.sh [BUILD_DIR]
# (configured and built first when it holds no build). Prints the .deb's path.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
BUILD="$(realpath -m "${1:-$ROOT/build}")"
if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  bash "$ROOT/scripts/build.sh" "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNORVA_TESTS=OFF -DNORVA_BENCH=OFF
else
  cmake --build "$BUILD" -j"$(nproc)" >/dev/null
fi
for tool in dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null ||
    { echo "package.sh: $tool is missing (bash scripts/install-deps.sh test installs it)" >&2; exit 1; }
done
OUT="$(realpath -m "${PACKAGE_OUT:-$BUILD/package}")"
mkdir -p "$OUT"
(cd "$BUILD" && cpack -G DEB -B "$OUT" >"$OUT/cpack.log") || { cat "$OUT/cpack.log" >&2; exit 1; }
ls -t "$OUT"/norva-r10ph_*.deb | head -n 1
