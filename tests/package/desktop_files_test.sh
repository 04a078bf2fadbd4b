#!/usr/bin/env bash
# The files the package gives the service manager and the desktop, checked by
# their own tools: systemd-analyze verify for the units (a setting it ignores
# counts as a failure: it says so on standard error and exits 0),
# desktop-file-validate for the viewer's entry, update-mime-database for the
# archive's type, whose magic must be the first bytes of a real archive.
#   desktop_files_test.sh SOURCE_DIR
set -uo pipefail
SRC="$1"
PKG="$SRC/packaging"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT
failed=0
fail() { echo "FAIL: $*" >&2; failed=1; }

for tool in systemd-analyze desktop-file-validate update-mime-database; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (scripts/install-deps.sh test)"; exit 77; }
done

# verify_units DIR: exit status 0 and nothing said, or the reason.
verify_units() {
  local out
  out="$(systemd-analyze verify --man=no "$1/r10ph-diario.service" "$1/r10ph-diario.timer" 2>&1)" && [ -z "$out" ] ||
    { echo "${out:-exit status not 0}"; return 1; }
}

reason="$(verify_units "$PKG")" || fail "systemd-analyze verify: $reason"
grep -q '^WantedBy=timers.target' "$PKG/r10ph-diario.timer" || fail "the timer cannot be enabled: no WantedBy="
# The check itself must see a bad unit: a misspelt type is only a warning.
mkdir "$WORK/bad"
cp "$PKG"/r10ph-diario.* "$WORK/bad/"
sed -i 's/^Type=oneshot/Type=oneshoot/' "$WORK/bad/r10ph-diario.service"
verify_units "$WORK/bad" >/dev/null && fail "a service with Type=oneshoot passed the units' check"

out="$(desktop-file-validate "$PKG/norva-viewer.desktop" 2>&1)" && [ -z "$out" ] || fail "desktop-file-validate: $out"
grep -q '^MimeType=application/x-norva-r10-archive;$' "$PKG/norva-viewer.desktop" ||
  fail "the viewer's entry does not open application/x-norva-r10-archive"

mkdir -p "$WORK/mime/packages"
cp "$PKG/norva-r10-archive.xml" "$WORK/mime/packages/"
out="$(update-mime-database "$WORK/mime" 2>&1)" || fail "update-mime-database: $out"
[ -f "$WORK/mime/application/x-norva-r10-archive.xml" ] || fail "the type was not compiled: $out"
magic="$(sed -n 's/.*<match type="string" offset="0" value="\([^"]*\)".*/\1/p' "$PKG/norva-r10-archive.xml")"
first="$(head -c 4 "$SRC/tests/report/data/archive-v1.raf")"
[ -n "$magic" ] && [ "$magic" = "$first" ] || fail "the type's magic '$magic' is not an archive's first bytes '$first'"

[ "$failed" = 0 ] && echo "units, desktop entry and MIME type: all checks held"
exit "$failed"
