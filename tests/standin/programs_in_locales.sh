#!/usr/bin/env bash
# The programs answer the same whatever locale the user runs them under: the
# neutral C.UTF-8, the plant's pt_BR.UTF-8 (decimal ','), and a locale the
# machine does not have. Checked: the demo database and the demo day's R10
# report (its PDF text, the issue date aside), and norva-sql's answers to
# binds written with a point, with a comma and with group marks.
set -u
BIN="$1"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

locale -a | grep -qix 'pt_br\.utf-\?8' || fail "pt_BR.UTF-8 is not installed (scripts/install-deps.sh generates it)"
ABSENT="xx_YY.UTF-8"
locale -a | grep -qix 'xx_yy\.utf-\?8' && fail "$ABSENT was meant to be a locale the machine lacks"
LOCALES=(C.UTF-8 pt_BR.UTF-8 "$ABSENT")

for loc in "${LOCALES[@]}"; do
  dir="$WORK/$loc"
  mkdir -p "$dir"
  LC_ALL="$loc" "$BIN/norva-demo-db" --out "$dir/demo.db" --first-date 10/12/2026 --days 2 --force \
    >"$dir/demo.out" 2>&1 || { cat "$dir/demo.out"; fail "norva-demo-db under $loc"; }
  LC_ALL="$loc" "$BIN/r10ph" --connect "$dir/demo.connection" --linha 10 --data 10/12/2026 \
    --pdf "$dir/R10.pdf" >"$dir/r10ph.out" 2>&1 || { cat "$dir/r10ph.out"; fail "r10ph under $loc"; }
  pdftotext -layout "$dir/R10.pdf" "$dir/R10.txt" || fail "pdftotext of the report made under $loc"
  # The issue date is the one text that may change between runs.
  sed -E 's#(Emissão: *)[0-9]{2}/[0-9]{2}/[0-9]{4}#\1<issued>#' "$dir/R10.txt" >"$dir/R10.cmp"
done

# Every chamber header carries its number of carcasses (blank when a
# conversion followed the C library's ',' and the count came back 0).
headers=$(grep -c 'Número de Carcaças na Câmara:' "$WORK/C.UTF-8/R10.cmp")
[ "$headers" -gt 0 ] || fail "no chamber header in the report"
counted=$(grep -cE 'Número de Carcaças na Câmara: *[1-9][0-9]*' "$WORK/C.UTF-8/R10.cmp")
[ "$counted" -eq "$headers" ] || fail "$((headers - counted)) of $headers chamber headers have no count"

for loc in pt_BR.UTF-8 "$ABSENT"; do
  diff -u "$WORK/C.UTF-8/R10.cmp" "$WORK/$loc/R10.cmp" >"$WORK/diff.txt" ||
    { head -40 "$WORK/diff.txt"; fail "the report under $loc differs from the one under C.UTF-8"; }
done

# norva-sql in the plant's session (numeric characters ',.'). A bind that
# reads as a number with a point is a number; anything else is text, which
# Oracle turns into a number with the session's characters.
CONN="$WORK/C.UTF-8/demo.connection"
sql_answer() {  # LOCALE BIND SQL -> the one value, or the ORA code
  local out
  out=$(LC_ALL="$1" "$BIN/norva-sql" --connect "$CONN" --csv --bind "$2" -e "$3" 2>&1)
  if [[ "$out" == *ORA-* ]]; then
    grep -o 'ORA-[0-9]*' <<<"$out" | head -1
  else
    sed -n 2p <<<"$out"
  fi
}
check() {  # BIND SQL EXPECTED
  for loc in "${LOCALES[@]}"; do
    got=$(sql_answer "$loc" "$1" "$2")
    [ "$got" = "$3" ] || fail "norva-sql --bind $1 -e \"$2\" under $loc gave '$got', not '$3'"
  done
}
check 'N=5.5' 'SELECT TO_CHAR(:N + 1) R FROM DUAL' '"6,5"'
check 'N=5.5' 'SELECT TO_CHAR(TO_NUMBER(:N) + 1) R FROM DUAL' '"6,5"'
check 'N=5,5' 'SELECT TO_CHAR(TO_NUMBER(:N) + 1) R FROM DUAL' '"6,5"'
check 'N=5,5' 'SELECT TO_CHAR(:N + 1) R FROM DUAL' '"6,5"'
check 'N=5,5' 'SELECT :N R FROM DUAL' '"5,5"'
check 'N=5.5' 'SELECT :N * 2 R FROM DUAL' '11'
check 'N=1.234,5' "SELECT TO_CHAR(TO_NUMBER(:N, '9G999D9')) R FROM DUAL" '"1234,5"'
check 'N=1.234,5' 'SELECT TO_NUMBER(:N) R FROM DUAL' 'ORA-01722'
check 'N=1,234.5' 'SELECT TO_NUMBER(:N) R FROM DUAL' 'ORA-01722'
check 'N=1,234.5' "SELECT TO_CHAR(TO_NUMBER(:N, '9,999.9')) R FROM DUAL" '"1234,5"'
# A whole number keeps every digit, past a double's 15 and past 64 bits.
check 'P=9007199254740993' 'SELECT TO_CHAR(:P) R FROM DUAL' '9007199254740993'
check 'P=123456789012345678901234567890' 'SELECT TO_CHAR(:P + 1) R FROM DUAL' '123456789012345678901234567891'
# A row whose one column is NULL is a record of one empty field, never an empty line.
check 'N=1' 'SELECT NULL R FROM DUAL WHERE :N = 1' '""'
echo "ok"
