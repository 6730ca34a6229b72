#!/usr/bin/env bash
# Checks that every C++ file is formatted and the generated content is current, then builds
# everything and runs every test twice: a normal build in which any compiler warning is an
# error, then the AddressSanitizer and UndefinedBehaviorSanitizer build. Tests that need a
# display run under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test
scripts/format.sh --check
# The fight's animations, layout and maps in assets/ are what tools/contentgen makes of its tables.
python3 tools/contentgen/contentgen.py --check
# A throwaway PostgreSQL for the cloud server's PostgreSQL tests (both suites), on a Unix socket in
# a temporary folder, stopped and removed on every way out of this script.
source scripts/pg-temp.sh
trap pg_temp_stop EXIT
trap 'exit 130' INT TERM
if pg_temp_start; then
  export QUORVEX_TEST_PG_URI=$PG_TEMP_URI
elif [ -n "$PG_TEMP_SKIP" ]; then
  echo "PostgreSQL tests skipped: $PG_TEMP_SKIP"
else
  echo "test.sh: the PostgreSQL test server did not start" >&2
  exit 1
fi
jobs=$(nproc)
run_suite() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
  # One X server for the whole run; display tests skip themselves visibly without one.
  xvfb-run -a -s "-screen 0 1280x800x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs" --timeout 600
}
run_suite build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEX_WERROR=ON
# The soak: on a Release build the player bot plays the tutorial and the whole campaign by remote
# keys, memory must stay flat and the recorded session must replay (scripts/soak.sh).
if [ "${QUORVEX_SKIP_SOAK:-0}" != 1 ]; then scripts/soak.sh; fi
if [ "${QUORVEX_SKIP_SANITIZE:-0}" != 1 ]; then
  ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp UBSAN_OPTIONS=print_stacktrace=1 \
    run_suite build-sanitize -DCMAKE_BUILD_TYPE=Debug -DQUORVEX_SANITIZE=ON -DQUORVEX_BENCH=OFF
fi
# Benchmarks print their numbers (not a pass/fail check).
if [ -d build/bench ]; then
  for b in build/bench/bench_*; do
    [ -x "$b" ] && xvfb-run -a -s "-screen 0 1280x800x24" "$b" --benchmark_min_time=0.05 || true
  done
fi
