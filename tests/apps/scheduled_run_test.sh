#!/usr/bin/env bash
# The README's cron line, run as cron runs it: an empty environment but
# cron's PATH, /bin/sh, '\%' read as '%', the clock of the morning it runs;
# then the ExecStart of the README's systemd service the same way, with
# systemd's '%%' read as '%'.
# Only the connection file and the output folder are this test's own.
# On 2 January (days of two years, folders that do not exist yet) and on
# the morning after a night the job did not run: the missed day is written,
# nothing is printed, the exit status is 0.
#   scheduled_run_test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin="$1"
src="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$bin/norva-demo-db" --out "$work/plant.db" --first-date 29/12/2026 --days 7 --heads-per-day 20 >/dev/null

# The crontab line: five time fields and the user, then the command.
line="$(grep -m1 -E '^[0-9]+ [0-9]+ \* \* \* norva r10ph ' "$src/README.md")" || fail "no cron line in README.md"
command="$(printf '%s\n' "$line" | sed -E 's/^([^ ]+ +){6}//; s/\\%/%/g')"
ours() {  # the README's paths replaced by this test's own
    local text="${1//\/etc\/norva\/r10.connection/$work/plant.connection}"
    printf '%s' "${text//\/srv\/qualidade\/R10/$work/R10}"
}
command="$(ours "$command")"
[[ "$command" == r10ph* ]] || fail "unexpected command: $command"
service="$(grep -m1 '^ExecStart=' "$src/README.md")" || fail "no ExecStart in README.md"
service="$(ours "$(printf '%s\n' "${service#ExecStart=}" | sed 's/%%/%/g')")"
[[ "$service" == "/bin/sh -c 'exec r10ph "* ]] || fail "unexpected ExecStart: $service"

# Under the sanitizers faketime's preloaded library comes before ASan's
# runtime, which ASan refuses unless told this order is meant.
sanitizer=()
if [[ -n "${ASAN_OPTIONS+set}" ]]; then
    sanitizer=(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
fi

run_on() {  # run_on "yyyy-mm-dd hh:mm:ss"
    local status=0
    env -i PATH="$bin:/usr/bin:/bin" HOME="$work" SHELL=/bin/sh LOGNAME=norva "${sanitizer[@]}" \
        faketime "$1" /bin/sh -c "$command" >"$work/out" 2>"$work/err" || status=$?
    [[ $status -eq 0 ]] || fail "on $1: exit $status: $(cat "$work/err")"
    [[ ! -s "$work/out" ]] || fail "on $1: cron would mail standard output: $(cat "$work/out")"
    [[ ! -s "$work/err" ]] || fail "on $1: cron would mail standard error: $(cat "$work/err")"
}

has_day() {  # has_day yyyy-mm-dd: the day's folder, its manifest, a PDF for each line with data
    local day="$1" manifest="$work/R10/$1/manifest.csv"
    [[ -f "$manifest" ]] || fail "no $manifest"
    local pdfs
    pdfs="$(awk -F, 'NR > 1 && $8 ~ /\.pdf$/ { n++ } END { print n + 0 }' "$manifest")"
    [[ "$pdfs" -gt 0 ]] || fail "$manifest lists no PDF: $(cat "$manifest")"
    awk -F, -v d="$day" 'NR > 1 && $3 != d { bad = 1 } END { exit bad }' "$manifest" ||
        fail "$manifest has rows of another day"
    for pdf in $(awk -F, 'NR > 1 && $8 ~ /\.pdf$/ { print $8 }' "$manifest"); do
        [[ -s "$work/R10/$day/$pdf" ]] || fail "$manifest lists $pdf, which is not there"
    done
}

for how in cron systemd; do
    [[ $how == cron ]] || command="$service"
    rm -rf "$work/R10"
    # 2 January: the three days before, across the new year.
    run_on "2027-01-02 06:30:00"
    for day in 2026-12-30 2026-12-31 2027-01-01; do has_day "$day"; done
    [[ ! -e "$work/R10/2027-01-02" ]] || fail "$how: the day itself was written before it ended"
    # The job did not run on the 3rd; on the 4th the 2nd is written too.
    run_on "2027-01-04 06:30:00"
    for day in 2027-01-01 2027-01-02 2027-01-03; do has_day "$day"; done
    echo "ok: $how on 2 January and after a missed night"
done
