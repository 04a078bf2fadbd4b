#!/usr/bin/env bash
# Starts or stops a throwaway PostgreSQL server that the ODBC driver's tests
# use as a real server: a login that can be refused, server errors, and a
# session that can be killed from outside. ctest runs it around the tests.
#
#   start-test-odbc.sh start STATE_DIR   # writes port, password, datadir there
#   start-test-odbc.sh stop STATE_DIR
#
# Without PostgreSQL or its ODBC driver it writes STATE_DIR/unavailable and
# the tests that need the server skip, saying why.
set -euo pipefail

action=${1:?usage: $0 start|stop STATE_DIR}
state=${2:?usage: $0 start|stop STATE_DIR}
mkdir -p "$state"

bindir=$(pg_config --bindir 2>/dev/null || true)
[ -x "$bindir/initdb" ] || bindir=$(dirname "$(command -v initdb 2>/dev/null || echo /nonexistent/initdb)")

# The server refuses to run as root: run it as the postgres account then.
as_server() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop() {
  [ -f "$state/datadir" ] || return 0
  local data
  data=$(cat "$state/datadir")
  local pid=""
  [ -f "$data/db/postmaster.pid" ] && pid=$(head -1 "$data/db/postmaster.pid")
  as_server "$bindir/pg_ctl" -D "$data/db" -m immediate -w stop >/dev/null 2>&1 || true
  # Never leave a server running on a folder that is about to go.
  if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -9 "$pid" 2>/dev/null || true; fi
  rm -rf "$data"
  rm -f "$state/datadir" "$state/port" "$state/password"
}

start() {
  stop
  rm -f "$state/unavailable"
  if [ ! -x "$bindir/initdb" ]; then
    echo "PostgreSQL server not installed (postgresql)" > "$state/unavailable"; exit 0
  fi
  if ! odbcinst -q -d 2>/dev/null | grep -qi postgresql && ! ls /usr/lib/*/odbc/psqlodbcw.so >/dev/null 2>&1; then
    echo "PostgreSQL ODBC driver not installed (odbc-postgresql)" > "$state/unavailable"; exit 0
  fi
  local data password
  data=$(mktemp -d "${TMPDIR:-/tmp}/norva-odbc-pg.XXXXXX")
  [ "$(id -u)" -eq 0 ] && chown postgres "$data"
  # A fresh random password per run: nothing to keep secret in the repo.
  password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 24)
  (umask 077; printf '%s' "$password" > "$state/password")
  printf '%s\n' "$password" | as_server tee "$data/.pw" >/dev/null
  as_server "$bindir/initdb" -D "$data/db" -U norva_test --pwfile="$data/.pw" \
    --auth-host=scram-sha-256 --auth-local=trust >"$state/initdb.log" 2>&1
  rm -f "$data/.pw"
  echo "$data" > "$state/datadir"
  local port
  for port in $(seq "${NORVA_TEST_PG_PORT:-54329}" "$(( ${NORVA_TEST_PG_PORT:-54329} + 20 ))"); do
    if as_server "$bindir/pg_ctl" -D "$data/db" -w -t 30 -l "$data/server.log" \
        -o "-p $port -k $data -c listen_addresses=127.0.0.1" start >/dev/null 2>&1; then
      echo "$port" > "$state/port"
      echo "test PostgreSQL listening on 127.0.0.1:$port"
      return 0
    fi
  done
  echo "could not start the test PostgreSQL; see $data/server.log" >&2
  exit 1
}

case "$action" in
  start) start ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop STATE_DIR" >&2; exit 2 ;;
esac
