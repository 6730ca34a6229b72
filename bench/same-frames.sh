#!/usr/bin/env bash
# Fingerprints of seeded scripted fights, to show that a change of layout or speed left the game
# alone: state dumps of headless fights and screenshots (with their dumps) of drawn ones.
#
#   bench/same-frames.sh BINARY OUT_DIR
#   diff -r OUT_A OUT_B && echo identical
#
# Every run starts in a fresh data folder with the same progress, seed and input: OK every 25
# frames (the talks, the skill) and the stick pushed right, up, left and down in turn. Needs
# xvfb-run for the screenshots (skipped with a line when it is missing).
set -euo pipefail
game=${1:?usage: same-frames.sh BINARY OUT_DIR}
out=${2:?usage: same-frames.sh BINARY OUT_DIR}
[ -x "$game" ] || { echo "same-frames: $game is missing" >&2; exit 2; }
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

OK=164 LEFT=26 RIGHT=27 UP=28 DOWN=29
input="$work/input.txt"
{
  for ((f = 20; f < 1800; f += 25)); do echo "$f key-down $OK"; echo "$((f + 2)) key-up $OK"; done
  keys=($RIGHT $UP $LEFT $DOWN)
  for ((k = 0; k < 16; ++k)); do
    f=$((60 + k * 110)); code=${keys[$((k % 4))]}
    echo "$f key-down $code"; echo "$((f + 40)) key-up $code"
  done
} | sort -n -k1,1 > "$input"

fresh() {  # a data folder past the tutorial, strong enough to live through the fights
  local d
  d=$(mktemp -d "$work/data.XXXX")
  echo '{"GUIDE_OR_NOT": 0, "HEROLV": 30, "WEAPON1_LV": 10, "MOTO1_LV": 10, "HEROXUEPING": 3}' > "$d/prefs.json"
  echo "$d"
}

n=0
for seed in 1 7 12345; do
  for task in "0 0" "0 3" "1 2" "2 5" "3 1" "4 4" "5 5"; do
    name="fight-s${seed}-t${task/ /-}"
    "$game" --headless --data "$(fresh)" --seed "$seed" --today 20260101 --start-fight $task \
      --input "$input" --frames 1800 --dump-state "$out/$name.json" > /dev/null 2>&1 &
    n=$((n + 1))
  done
done
wait

if command -v xvfb-run > /dev/null; then
  for task in "0 0" "1 2" "3 1" "5 5"; do
    for frames in 240 900; do
      name="shot-s3-t${task/ /-}-f$frames"
      # Each its own display number: servers started at once by -a can pick the same one.
      xvfb-run -n $((170 + n)) -s "-screen 0 1280x800x24" "$game" --data "$(fresh)" --seed 3 --today 20260101 \
        --start-fight $task --input "$input" --frames "$frames" --screenshot "$out/$name.png" \
        --dump-state "$out/$name.json" > /dev/null 2>&1 &
      n=$((n + 1))
    done
  done
  wait
else
  echo "same-frames: xvfb-run is missing: no screenshots" >&2
fi
echo "same-frames: $n runs, $(ls "$out" | wc -l) files in $out"
