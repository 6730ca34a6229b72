#!/usr/bin/env bash
# The desktop binary's process CPU a frame in the typical fight at 60 frames a second, for one
# build or several side by side:
#
#   xvfb-run -a -s "-screen 0 1280x800x24" bench/desktop-cpu.sh [--pairs N] BINARY [BINARY...]
#
# Each measurement runs `BINARY --seed 1 --start-fight 0 0` in a window for 300 frames and again
# for 1,500 with the same input (OK every 25 frames, which answers the talks), each in a fresh
# data folder, and takes (CPU of the long run - CPU of the short one) / 1,200: the frames of the
# fight alone, without start-up and loading. The builds run in turn (A B A B ...) N times (5
# unless told), so a busy machine loads them alike; printed: each build's median with its
# smallest and largest measurement, and its median's ratio to the first build's.
set -euo pipefail
pairs=5
if [ "${1:-}" = "--pairs" ]; then
  pairs=${2:?--pairs needs a number}
  shift 2
fi
[ $# -ge 1 ] || { echo "usage: desktop-cpu.sh [--pairs N] BINARY [BINARY...]" >&2; exit 2; }
for b in "$@"; do [ -x "$b" ] || { echo "desktop-cpu: $b is missing" >&2; exit 2; }; done
[ -n "${DISPLAY:-}" ] || { echo "desktop-cpu: no DISPLAY (run it under xvfb-run)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

OK=164
for ((f = 20; f < 1500; f += 25)); do echo "$f key-down $OK"; echo "$((f + 2)) key-up $OK"; done > "$work/input.txt"

# Process CPU (user + system, seconds) of one run of FRAMES frames.
cpu_of() {
  local game=$1 frames=$2 data
  data=$(mktemp -d "$work/data.XXXX")
  echo '{"GUIDE_OR_NOT": 0}' > "$data/prefs.json"
  /usr/bin/time -f "%U %S" -o "$work/time" "$game" --data "$data" --seed 1 --today 20260101 \
    --start-fight 0 0 --input "$work/input.txt" --frames "$frames" > /dev/null 2>&1
  awk '{ printf "%.4f\n", $1 + $2 }' "$work/time"
}

for ((i = 1; i <= pairs; ++i)); do
  for ((k = 1; k <= $#; ++k)); do
    game=${!k}
    short=$(cpu_of "$game" 300)
    long=$(cpu_of "$game" 1500)
    awk -v s="$short" -v l="$long" 'BEGIN { printf "%.4f\n", (l - s) / 1200 * 1000 }' >> "$work/ms.$k"
  done
  echo "desktop-cpu: pair $i of $pairs done" >&2
done

echo "| build | ms CPU a frame, median | min-max | / first |"
echo "|---|---:|---:|---:|"
first=
for ((k = 1; k <= $#; ++k)); do
  read -r med lo hi < <(sort -g "$work/ms.$k" | awk '{ v[NR] = $1 } END {
    m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; print m, v[1], v[NR] }')
  [ -n "$first" ] || first=$med
  awk -v n="${!k}" -v m="$med" -v lo="$lo" -v hi="$hi" -v f="$first" \
    'BEGIN { printf "| %s | %.2f | %.2f-%.2f | %.2f |\n", n, m, lo, hi, m / f }'
done
echo "each: $(tr '\n' ' ' < "$work/ms.1")(first build, in run order)" >&2
