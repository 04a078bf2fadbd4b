#!/usr/bin/env bash
# The locale check must flag every line marked BAD in the bad fixture (and
# report failure), and pass the good fixture, whose texts and comments name
# the forbidden calls without making them.
set -uo pipefail
HERE="$(cd "$(dirname "$0")" && pwd)"
CHECK="$HERE/../../scripts/check-locale.sh"
fail() { echo "FAIL: $*" >&2; exit 1; }

out="$(bash "$CHECK" "$HERE/locale-check/bad" 2>&1)" && fail "the bad fixture passed"
expected="$(grep -n 'BAD' "$HERE/locale-check/bad/conversions.cpp" | cut -d: -f1 | sort -n | uniq)"
flagged="$(printf '%s\n' "$out" | sed -n 's/^.*conversions\.cpp:\([0-9]*\):.*/\1/p' | sort -n | uniq)"
[ "$expected" = "$flagged" ] || fail "flagged lines [$(echo $flagged)], expected [$(echo $expected)]:
$out"
# The call on line 17 makes two forbidden conversions; both are named.
printf '%s\n' "$out" | grep -q ':17: stod ' || fail "stod not named: $out"
printf '%s\n' "$out" | grep -q ':17: atof ' || fail "atof not named: $out"

bash "$CHECK" "$HERE/locale-check/good" >/dev/null 2>&1 || fail "the good fixture was refused: $(bash "$CHECK" "$HERE/locale-check/good" 2>&1)"
bash "$CHECK" "$HERE/no-such-folder" >/dev/null 2>&1 && fail "a missing folder passed"
echo "ok"
