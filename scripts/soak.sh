#!/usr/bin/env bash
# The soak run of CI: on a Release build the player bot plays, by remote keys from an empty
# data folder, the tutorial and the whole campaign (every task, at most five tries a task; it
# plays in seconds headless). Fails when it cannot finish them, or when the resident memory after
# the last task exceeds that after the first scene by more than 4 MiB: every scene's maps and
# pictures must be let go when it is left, and nothing may grow with the fights played. Fixed
# seed and date: the run is the same every time.
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(mktemp -d /tmp/quorvex-soak.XXXXXX)
trap 'rm -rf "$out"' EXIT
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUORVEX_BENCH=OFF >/dev/null
cmake --build build-release --target quorvex -j "$(nproc)" >"$out/build.log" 2>&1 ||
  { tail -n 30 "$out/build.log" >&2; echo "soak: the Release build failed" >&2; exit 1; }
extra=()
if build-release/quorvex --help | grep -q -- '--today'; then extra+=(--today 20260101); fi
read -r scenes per_scene < <(build-release/quorvex --dump-config 2>/dev/null |
  python3 -c 'import json, sys; c = json.load(sys.stdin)["campaign"]; print(c["scenes"], c["tasksPerScene"])')
start=$(date +%s)
status=0
python3 tools/bot/bot.py --quorvex build-release/quorvex --data "$out/data" --max-tries 5 \
  --seed 1 --out "$out/tasks.jsonl" --log "$out/game.log" --quiet "${extra[@]}" \
  --record "$out/session.txt" --final-state "$out/played.json" || status=$?
python3 - "$out/tasks.jsonl" "$status" "$(($(date +%s) - start))" "$scenes" "$per_scene" <<'PY' ||
import json, sys
rows = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
status, wall = int(sys.argv[2]), sys.argv[3]
per = int(sys.argv[5])
last = int(sys.argv[4]) * per
tasks = {r["task"]: r for r in rows if isinstance(r.get("task"), int)}
for r in rows:
    if r.get("task") == "stuck":
        print("soak: the bot got stuck:", r.get("error"), file=sys.stderr)
won = [t for t in range(1, last + 1) if tasks.get(t, {}).get("result") == "won"]
if status != 0 or len(won) != last:
    print("soak: cleared %d of the %d tasks (bot exit %d)" % (len(won), last, status), file=sys.stderr)
    sys.exit(1)
half = last // 2
rss = {t: tasks[t]["rssKiB"] for t in (per, half, last)}
grow = rss[last] - rss[per]
print("soak: %d of %d tasks in %s s, %d tries; RSS %.1f MiB after task %d, %.1f after %d, %.1f after %d (%+.1f MiB)" % (
    last, last, wall, sum(tasks[t]["tries"] for t in range(1, last + 1)), rss[per] / 1024, per, rss[half] / 1024,
    half, rss[last] / 1024, last, grow / 1024))
if rss[per] <= 0 or grow > 4 * 1024:
    print("soak: resident memory grew by more than 4 MiB between tasks %d and %d" % (per, last), file=sys.stderr)
    sys.exit(1)
PY
  { tail -n 40 "$out/game.log" >&2; exit 1; }
# The recorded session replays, from its script alone, to the state the bot ended in.
frames=$(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["frames"])' "$out/played.json")
build-release/quorvex --headless --input "$out/session.txt" --frames "$frames" --data "$out/replay" \
  --dump-state "$out/replayed.json" 2>/dev/null
python3 - "$out/played.json" "$out/replayed.json" <<'PY'
import json, sys
played, replayed = (json.load(open(p)) for p in sys.argv[1:3])
if played != replayed:
    diff = [k for k in sorted(set(played) | set(replayed)) if played.get(k) != replayed.get(k)]
    print("soak: the replay of the recorded session ends elsewhere (differs in: %s)" % ", ".join(diff), file=sys.stderr)
    sys.exit(1)
print("soak: the recorded session (%d frames) replays to the same state" % played["frames"])
PY
