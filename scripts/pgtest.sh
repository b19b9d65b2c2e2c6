#!/usr/bin/env bash
# Starts and stops the PostgreSQL server the pg tests run against.
#   eval "$(scripts/pgtest.sh start)"   prints the settings the tests read
#   scripts/pgtest.sh stop              stops the server of $WEXMORA_PG_DIR
# The server lives in a temporary folder, listens on 127.0.0.1 only, on a
# free port, and trusts local connections: it is for tests alone.
set -euo pipefail

pg_bin() {
  local v
  v=$(ls /usr/lib/postgresql 2>/dev/null | sort -V | tail -n 1)
  [ -n "$v" ] || { echo "pgtest: PostgreSQL is not installed" >&2; exit 1; }
  echo "/usr/lib/postgresql/$v/bin"
}

as_postgres() {
  if [ "$(id -un)" = postgres ]; then "$@"
  elif command -v runuser >/dev/null 2>&1; then runuser -u postgres -- "$@"
  else su postgres -s /bin/sh -c "$(printf '%q ' "$@")"
  fi
}

start() {
  local bin dir port
  bin=$(pg_bin)
  dir=$(mktemp -d /tmp/wexmora-pg.XXXXXX)
  chmod 755 "$dir"
  mkdir -p "$dir/data" "$dir/run" "$dir/odbc"
  chown -R postgres:postgres "$dir/data" "$dir/run"
  port=$(/usr/bin/python3 -c "import socket;s=socket.socket();s.bind(('127.0.0.1',0));print(s.getsockname()[1])")
  as_postgres "$bin/initdb" -D "$dir/data" -U postgres -A trust -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 \
    || { cat "$dir/initdb.log" >&2; rm -rf "$dir"; exit 1; }
  cat >>"$dir/data/postgresql.conf" <<CONF
listen_addresses = '127.0.0.1'
port = $port
unix_socket_directories = '$dir/run'
max_connections = 300
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
  as_postgres "$bin/pg_ctl" -D "$dir/data" -l "$dir/run/server.log" -w -t 60 start >/dev/null \
    || { cat "$dir/run/server.log" >&2; rm -rf "$dir"; exit 1; }
  as_postgres "$bin/createdb" -h 127.0.0.1 -p "$port" -U postgres wexmora_test

  # psqlODBC for the QODBC tests, named in an odbcinst.ini of our own so the
  # system's ODBC configuration is neither needed nor touched.
  cat >"$dir/odbc/odbcinst.ini" <<INI
[PostgreSQL Unicode]
Description=PostgreSQL ODBC driver (Unicode version)
Driver=/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so
UsageCount=1
INI
  : >"$dir/odbc/odbc.ini"

  echo "export WEXMORA_PG_DIR='$dir'"
  echo "export WEXMORA_PG_HOST=127.0.0.1"
  echo "export WEXMORA_PG_PORT=$port"
  echo "export WEXMORA_PG_USER=postgres"
  echo "export WEXMORA_PG_DATABASE=wexmora_test"
  echo "export WEXMORA_PG_ODBCSYSINI='$dir/odbc'"
  echo "export WEXMORA_PG_ODBC_DRIVER='PostgreSQL Unicode'"
}

stop() {
  local dir=${1:-${WEXMORA_PG_DIR:-}}
  [ -n "$dir" ] && [ -d "$dir" ] || exit 0
  case "$dir" in /tmp/wexmora-pg.*) ;; *) echo "pgtest: refusing to remove $dir" >&2; exit 1 ;; esac
  if [ -f "$dir/data/postmaster.pid" ]; then
    as_postgres "$(pg_bin)/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  fi
  rm -rf "$dir"
}

case "${1:-}" in
  start) start ;;
  stop) stop "${2:-}" ;;
  *) echo "usage: $0 start|stop [dir]" >&2; exit 2 ;;
esac
