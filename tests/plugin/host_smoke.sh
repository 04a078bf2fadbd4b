#!/usr/bin/env bash
# Loads the module in norva-host as the plant's system would: a modal and a
# non-modal opening of the report, a refused login, and (in a sanitizer
# build) no leak of the module's own objects from load to unload.
set -u
BIN="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

"$BIN/norva-demo-db" --out "$WORK/plant.db" --heads-per-day 6 --days 1 --chambers 2 \
  --first-date 10/12/2026 >/dev/null || fail "demo database"

# LeakSanitizer, when the programs are built with it: leaks inside Qt's and
# the system's own libraries are theirs, not the module's.
cat >"$WORK/lsan.supp" <<'SUPP'
leak:libQt6
leak:libfontconfig
leak:libfreetype
leak:libglib
leak:libdbus
leak:libgobject
SUPP
export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$WORK/lsan.supp:print_suppressions=0"

for mode in modal nonmodal; do
  "$BIN/norva-host" --connect "$WORK/plant.connection" --open "$mode" --quit-after 1500 \
    >"$WORK/$mode.out" 2>&1
  rc=$?
  [ "$rc" -eq 0 ] || { cat "$WORK/$mode.out"; fail "$mode opening exited $rc"; }
  grep -q "LeakSanitizer" "$WORK/$mode.out" && { cat "$WORK/$mode.out"; fail "leak in $mode run"; }
done

sed 's/^PASSWORD=.*/PASSWORD=wrong-password/' "$WORK/plant.connection" >"$WORK/wrong.connection"
"$BIN/norva-host" --connect "$WORK/wrong.connection" --open modal --quit-after 500 >"$WORK/wrong.out" 2>&1
rc=$?
[ "$rc" -ne 0 ] || fail "a refused login exited 0"
[ "$rc" -lt 128 ] || fail "a refused login crashed (status $rc)"
grep -q "ORA-01017" "$WORK/wrong.out" || { cat "$WORK/wrong.out"; fail "no ORA-01017 printed"; }
grep -q "wrong-password" "$WORK/wrong.out" && fail "the password was printed"
echo "1 passed, 0 failed"
