#!/usr/bin/env bash
# The whole campaign by remote: the player bot (tools/bot) starts from an empty data folder and
# plays the tutorial and every task of the campaign by keys alone, spending its gold between
# tasks. Prints a table per task, the resident memory every few tasks, the totals, and last
# "N of M tasks" (M: the campaign's tasks, as --dump-config reports them).
#
#   scripts/campaign.sh [QUORVEX]       # default: a Release build in build-release
#
# CAMPAIGN_MODE says which player: full (the default) as above, keeping the progress as it
# stood when each task started in progress/; no-upgrades the same fights without buying or
# activating anything; idle plays each task once from the progress the full run had when it
# started that task, pressing only what the fight needs to go on (no steering, no skill, the
# bottle refused): its last line counts the tasks it won. Idle takes the full run's folder from
# CAMPAIGN_FROM, or plays the full run first (in full/ of the output folder).
#
# Settings: CAMPAIGN_TASKS (all), CAMPAIGN_TRIES (tries a task before giving up: 20, no-upgrades
# 5), CAMPAIGN_SEED (1), CAMPAIGN_TODAY (the date the game sees, 20260101), CAMPAIGN_OUT (a
# folder for tasks.jsonl, campaign.md and game.log; default a new temporary folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-}
if [ -z "$bin" ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_BENCH=OFF >/dev/null
  cmake --build build-release --target quorvex -j "$(nproc)" >/dev/null
  bin=build-release/quorvex
fi
mode=${CAMPAIGN_MODE:-full}
read -r scenes per_scene < <("$bin" --dump-config 2>/dev/null |
  python3 -c 'import json, sys; c = json.load(sys.stdin)["campaign"]; print(c["scenes"], c["tasksPerScene"])')
tasks=${CAMPAIGN_TASKS:-$((scenes * per_scene))}
out=${CAMPAIGN_OUT:-$(mktemp -d /tmp/quorvex-campaign.XXXXXX)}
case "$mode" in
  full) flags=(--progress-dir "$out/progress") tries=${CAMPAIGN_TRIES:-20} ;;
  no-upgrades) flags=(--no-upgrades) tries=${CAMPAIGN_TRIES:-5} ;;
  idle) ;;
  *) echo "campaign: CAMPAIGN_MODE is full, no-upgrades or idle, not '$mode'" >&2; exit 2 ;;
esac
mkdir -p "$out"
data="$out/data"
if [ -e "$data" ]; then
  echo "campaign: $data exists; the campaign starts from an empty data folder" >&2
  exit 2
fi
: >"$out/tasks.jsonl"
extra=()
# A fixed date makes the daily rewards, and so the whole run, repeat exactly.
if "$bin" --help | grep -q -- '--today'; then extra+=(--today "${CAMPAIGN_TODAY:-20260101}"); fi
seed=${CAMPAIGN_SEED:-1}
start=$(date +%s)
status=0
if [ "$mode" != idle ]; then
  python3 tools/bot/bot.py --quorvex "$bin" --data "$data" --tasks "$tasks" "${flags[@]}" \
    --max-tries "$tries" --seed "$seed" \
    --out "$out/tasks.jsonl" --log "$out/game.log" "${extra[@]}" || status=$?
else
  from=${CAMPAIGN_FROM:-}
  if [ -z "$from" ]; then
    from="$out/full"
    echo "campaign: the full run first, into $from" >&2
    CAMPAIGN_MODE=full CAMPAIGN_OUT="$from" CAMPAIGN_TASKS="$tasks" CAMPAIGN_SEED="$seed" \
      scripts/campaign.sh "$bin" >/dev/null || true
  fi
  mkdir -p "$data"
  for snapshot in "$from"/progress/task-*.json; do
    [ -e "$snapshot" ] || { echo "campaign: no progress in $from/progress" >&2; exit 2; }
    n=$(basename "$snapshot" .json)
    mkdir "$data/$n"
    cp "$snapshot" "$data/$n/prefs.json"
    python3 tools/bot/bot.py --quorvex "$bin" --data "$data/$n" --idle --seed "$seed" --quiet \
      --out "$out/tasks.jsonl" --log "$out/game-$n.log" "${extra[@]}" >/dev/null || status=$?
  done
fi
wall=$(($(date +%s) - start))
python3 tools/bot/report.py "$out/tasks.jsonl" --wall "$wall" --of "$((scenes * per_scene))" --per-scene "$per_scene" \
  --mode "$mode" | tee "$out/campaign.md"
echo "campaign: files in $out" >&2
exit "$status"
