#!/usr/bin/env bash
# Load and faults, measured (not a test): three quorvex-cloud servers on one throwaway PostgreSQL,
# CLIENTS clients (default 300) spread over them, each writing and reading back its own record for
# SECONDS (default 30); meanwhile one server is killed with SIGKILL and restarted, and PostgreSQL
# is restarted once. Afterwards every acknowledged write must be in the database with its last
# acknowledged value. Then the same clients on one server over PostgreSQL and on one over SQLite,
# without faults, for comparison.
# Prints requests a second per server, the 50th and 99th percentile latency and the write counts.
# Everything runs on this machine: the servers on loopback, PostgreSQL on a Unix socket.
# Usage: scripts/cloud-load.sh [BUILD_DIR]   (default build; the two programs are built there)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
clients=${CLIENTS:-300}
seconds=${SECONDS_TO_RUN:-30}
cmake --build "$build" --target quorvex-cloud quorvex-cloud-load >/dev/null

source scripts/pg-temp.sh
work=$(mktemp -d /tmp/quorvex-load.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null || true; done
  pg_temp_stop
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# start_server N PORT DB: server N on PORT (0: a free one); sets port_N from its first line.
start_server() {
  local n=$1 port=$2 db=$3
  : >"$work/server$n.out"
  # The per-request log would fill the disk at these rates; it goes nowhere.
  "$build/quorvex-cloud" --port "$port" --db "$db" >"$work/server$n.out" 2>/dev/null &
  pids[$n]=$!
  for _ in $(seq 100); do
    if grep -q listening "$work/server$n.out"; then
      eval "port_$n=$(sed -n 's/.*://p' "$work/server$n.out")"
      return 0
    fi
    sleep 0.1
  done
  echo "cloud-load: server $n did not start" >&2
  return 1
}

if ! pg_temp_start; then
  echo "cloud-load: no PostgreSQL here: ${PG_TEMP_SKIP:-it did not start}" >&2
  exit 1
fi
for n in 1 2 3; do start_server $n 0 "$PG_TEMP_URI"; done
echo "== PostgreSQL: 3 servers, $clients clients, $seconds s; a server killed and restarted, PostgreSQL restarted"
"$build/quorvex-cloud-load" --ports "$port_1,$port_2,$port_3" --verify "$PG_TEMP_URI" \
  --clients "$clients" --seconds "$seconds" &
load=$!
sleep $((seconds / 4))
echo "-- SIGKILL server 2"
kill -9 "${pids[2]}"
wait "${pids[2]}" 2>/dev/null || true
sleep 1
echo "-- restart server 2"
start_server 2 "$port_2" "$PG_TEMP_URI"
sleep $((seconds / 4))
echo "-- restart PostgreSQL"
pg_temp_restart
echo "-- PostgreSQL back"
status=0
wait "$load" || status=$?
for n in 1 2 3; do
  kill -9 "${pids[$n]}" 2>/dev/null || true
  wait "${pids[$n]}" 2>/dev/null || true
done

echo "== PostgreSQL: 1 server, $clients clients, $seconds s, no faults"
start_server 5 0 "$PG_TEMP_URI"
"$build/quorvex-cloud-load" --ports "$port_5" --verify "$PG_TEMP_URI" --clients "$clients" \
  --seconds "$seconds" --uid-base 2000000 || status=$?
kill -9 "${pids[5]}" 2>/dev/null || true
wait "${pids[5]}" 2>/dev/null || true

echo "== SQLite: 1 server, $clients clients, $seconds s, no faults"
start_server 4 0 "$work/cloud.db"
"$build/quorvex-cloud-load" --ports "$port_4" --verify "$work/cloud.db" --clients "$clients" \
  --seconds "$seconds" || status=$?
exit $status
