#!/usr/bin/env bash
# A private print system for tests: a CUPS scheduler started directly (no
# service manager) from its own folder, listening only on a socket there,
# with one PDF printer whose pages land in a folder of its own.
#
#   source scripts/cups-queue.sh; cups_queue_start NAME
#     -> exports CUPS_SERVER (the socket; Qt and the lp tools use it),
#        NORVA_TEST_PRINTER (the queue), NORVA_TEST_PRINT_OUT (where pages arrive)
#   cups_queue_stop
# Fails (status 1, with the scheduler's log) when CUPS cannot start.

cups_queue_start() {
  local queue="$1"
  local ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
  for need in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf "$ppd"; do
    [ -e "$need" ] || { echo "cups-queue: $need is missing (scripts/install-deps.sh installs it)" >&2; return 1; }
  done
  CUPS_QUEUE_DIR="$(mktemp -d /tmp/norva-cups.XXXXXX)"
  local d="$CUPS_QUEUE_DIR"
  # The scheduler's filters run as user lp: they must reach the folder.
  chmod 0755 "$d"
  mkdir -p "$d"/{spool,tmp,cache,state,log,out,pdf-spool,ppd}
  chmod 0777 "$d/out" "$d/pdf-spool"
  chmod 1777 "$d/tmp"
  cat >"$d/cupsd.conf" <<CONF
Listen $d/cups.sock
LogLevel warn
WebInterface No
Browsing Off
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  cat >"$d/cups-files.conf" <<CONF
ServerRoot $d
RequestRoot $d/spool
TempDir $d/tmp
CacheDir $d/cache
StateDir $d/state
ErrorLog $d/log/error_log
AccessLog $d/log/access_log
PageLog $d/log/page_log
ServerBin /usr/lib/cups
DataDir /usr/share/cups
Sandboxing Relaxed
CONF
  # The PDF backend reads its settings only from /etc/cups, by queue name:
  # a file of this queue's own, removed again by cups_queue_stop.
  CUPS_QUEUE_PDF_CONF="/etc/cups/cups-pdf-$queue.conf"
  cat >"$CUPS_QUEUE_PDF_CONF" <<CONF
Out $d/out
AnonDirName $d/out
Spool $d/pdf-spool
Log $d/log
UserUMask 0022
CONF
  /usr/sbin/cupsd -f -c "$d/cupsd.conf" -s "$d/cups-files.conf" &
  CUPS_QUEUE_PID=$!
  export CUPS_SERVER="$d/cups.sock"
  local i
  for i in $(seq 1 100); do
    [ -S "$CUPS_SERVER" ] && lpstat -r >/dev/null 2>&1 && break
    if ! kill -0 "$CUPS_QUEUE_PID" 2>/dev/null; then break; fi
    sleep 0.1
  done
  if ! lpstat -r >/dev/null 2>&1; then
    echo "cups-queue: the CUPS scheduler did not start" >&2
    cat "$d/log/error_log" >&2 2>/dev/null || true
    cups_queue_stop
    return 1
  fi
  if ! lpadmin -p "$queue" -E -v "cups-pdf:/$queue" -P "$ppd" >&2; then
    echo "cups-queue: the PDF printer $queue could not be added" >&2
    cups_queue_stop
    return 1
  fi
  export NORVA_TEST_PRINTER="$queue" NORVA_TEST_PRINT_OUT="$d/out"
}

cups_queue_stop() {
  if [ -n "${CUPS_QUEUE_PID:-}" ]; then
    kill "$CUPS_QUEUE_PID" 2>/dev/null || true
    wait "$CUPS_QUEUE_PID" 2>/dev/null || true
    CUPS_QUEUE_PID=""
  fi
  [ -n "${CUPS_QUEUE_PDF_CONF:-}" ] && rm -f "$CUPS_QUEUE_PDF_CONF"
  [ -n "${CUPS_QUEUE_DIR:-}" ] && rm -rf "$CUPS_QUEUE_DIR"
  CUPS_QUEUE_DIR=""
}
