# A throwaway PostgreSQL server for the tests and the load script, sourced by them (bash).
# pg_temp_start: a new cluster in a temporary folder, listening only on a Unix socket in that
# folder (no TCP port, so nothing is shared with the system's cluster or another run); sets
# PG_TEMP_URI. When PostgreSQL cannot run on this machine it returns 1 with the reason in
# PG_TEMP_SKIP; a failure to start it otherwise returns 1 with PG_TEMP_SKIP empty.
# pg_temp_stop: stops the server and removes the folder; safe to call at any point, and twice.
# pg_temp_restart: stops and starts the same cluster (what a database fail-over looks like).
PG_TEMP_DIR=""
PG_TEMP_URI=""
PG_TEMP_SKIP=""
PG_TEMP_AS=()
PG_TEMP_BIN=""

pg_temp_ctl() {
  # pg_ctl waits for the server with a bound (-t), in both directions.
  "${PG_TEMP_AS[@]}" "$PG_TEMP_BIN/pg_ctl" -D "$PG_TEMP_DIR/data" -l "$PG_TEMP_DIR/server.log" -w -t 30 "$@"
}

pg_temp_start() {
  PG_TEMP_SKIP=""
  PG_TEMP_BIN=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
  if [ -z "$PG_TEMP_BIN" ] || [ ! -x "$PG_TEMP_BIN/initdb" ]; then
    PG_TEMP_SKIP="no PostgreSQL server installed (apt-get install postgresql)"
    return 1
  fi
  PG_TEMP_AS=()
  if [ "$(id -u)" -eq 0 ]; then
    # initdb and the server refuse to run as root.
    if ! id postgres >/dev/null 2>&1; then
      PG_TEMP_SKIP="running as root and there is no postgres user to run the server as"
      return 1
    fi
    PG_TEMP_AS=(runuser -u postgres --)
  fi
  PG_TEMP_DIR=$(mktemp -d /tmp/quorvex-pg.XXXXXX) || return 1
  chmod 755 "$PG_TEMP_DIR" || return 1
  if [ "$(id -u)" -eq 0 ]; then chown postgres: "$PG_TEMP_DIR" || return 1; fi
  if ! "${PG_TEMP_AS[@]}" "$PG_TEMP_BIN/initdb" -D "$PG_TEMP_DIR/data" -U postgres -A trust -E UTF8 --no-sync \
    >"$PG_TEMP_DIR/initdb.log" 2>&1; then
    cat "$PG_TEMP_DIR/initdb.log" >&2
    [ "$(id -u)" -ne 0 ] && PG_TEMP_SKIP="initdb cannot run as $(id -un) here"
    return 1
  fi
  cat >>"$PG_TEMP_DIR/data/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$PG_TEMP_DIR'
port = 5432
max_connections = 300
CONF
  if ! pg_temp_ctl start >/dev/null; then
    cat "$PG_TEMP_DIR/server.log" >&2
    return 1
  fi
  PG_TEMP_URI="postgresql:///postgres?host=$PG_TEMP_DIR&port=5432&user=postgres"
  echo "PostgreSQL test server in $PG_TEMP_DIR (Unix socket only)"
}

pg_temp_restart() {
  pg_temp_ctl -m fast stop >/dev/null && pg_temp_ctl start >/dev/null
}

pg_temp_stop() {
  [ -n "$PG_TEMP_DIR" ] || return 0
  if [ -f "$PG_TEMP_DIR/data/postmaster.pid" ]; then
    if ! pg_temp_ctl -m immediate stop >/dev/null 2>&1; then
      # pg_ctl gave up: end this cluster's own server by the process id it recorded.
      local pid
      pid=$(head -n 1 "$PG_TEMP_DIR/data/postmaster.pid" 2>/dev/null || true)
      [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    fi
  fi
  rm -rf "$PG_TEMP_DIR"
  PG_TEMP_DIR=""
  PG_TEMP_URI=""
}
