#!/usr/bin/env bash
# The whole campaign by remote: the player bot (tools/bot) starts from an empty data folder and
# plays the tutorial and tasks 1 to 36 by keys alone, spending its gold between tasks. Prints a
# table per task, the resident memory every few tasks, the totals, and last "N of 36 tasks".
#
#   scripts/campaign.sh [QUORVEX]       # default: a Release build in build-release
#
# Settings: CAMPAIGN_TASKS (36), CAMPAIGN_TRIES (tries a task before giving up, 20),
# CAMPAIGN_SEED (1), CAMPAIGN_TODAY (the date the game sees, 20260101), CAMPAIGN_OUT (a folder
# for tasks.jsonl, campaign.md and game.log; default a new temporary folder).
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-}
if [ -z "$bin" ]; then
  cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_BENCH=OFF >/dev/null
  cmake --build build-release --target quorvex -j "$(nproc)" >/dev/null
  bin=build-release/quorvex
fi
tasks=${CAMPAIGN_TASKS:-36}
out=${CAMPAIGN_OUT:-$(mktemp -d /tmp/quorvex-campaign.XXXXXX)}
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
start=$(date +%s)
status=0
python3 tools/bot/bot.py --quorvex "$bin" --data "$data" --tasks "$tasks" \
  --max-tries "${CAMPAIGN_TRIES:-20}" --seed "${CAMPAIGN_SEED:-1}" \
  --out "$out/tasks.jsonl" --log "$out/game.log" "${extra[@]}" || status=$?
wall=$(($(date +%s) - start))
python3 tools/bot/report.py "$out/tasks.jsonl" --wall "$wall" --of 36 | tee "$out/campaign.md"
echo "campaign: files in $out" >&2
exit "$status"
