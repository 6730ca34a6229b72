#!/usr/bin/env python3
"""The player bot: plays Quorvex from its current data folder through the control channel, by
remote keys alone, and writes one JSON line per task played (docs/automation.md).

    tools/bot/bot.py --quorvex build/quorvex --data /tmp/fresh --out tasks.jsonl

The campaign's shape (its scenes of six tasks) is the content's, as --dump-config reports it;
--tasks stops after that many cleared tasks (default: all of them).

--no-upgrades plays the same way but never buys or activates anything; --idle plays the next
open task once, pressing only what the fight needs to go on (no steering, no skill, the bottle
refused). --progress-dir keeps a copy of the progress as it stands when each task starts, the
starting point of an idle run of that task.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import time

# No bytecode cache beside the sources of a checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from channel import ChannelError, Game  # noqa: E402
from player import Player, Stuck  # noqa: E402


def campaign_of(quorvex, assets=None):
    """The campaign's shape of the content: (scenes, tasks per scene), from --dump-config."""
    cmd = [quorvex, "--dump-config"] + (["--assets", assets] if assets else [])
    out = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, check=True).stdout
    c = json.loads(out)["campaign"]
    return c["scenes"], c["tasksPerScene"]


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--quorvex", required=True, help="the quorvex program")
    ap.add_argument("--data", required=True, help="data folder (empty for a new player)")
    ap.add_argument("--assets", help="asset root, when not the built pack")
    ap.add_argument("--tasks", type=int, help="play until this many tasks are cleared (default: the whole campaign)")
    ap.add_argument("--max-tries", type=int, default=20, help="give up a task after this many lost fights")
    ap.add_argument("--seed", type=int, help="seed of the session (repeatable runs)")
    ap.add_argument("--out", help="append one JSON line per task here")
    ap.add_argument("--record", help="also record the session for replay (--record of the game)")
    ap.add_argument("--log", help="the game's log file")
    ap.add_argument("--final-state", help="write the state dump at the end of the run here")
    ap.add_argument("--today", help="the date the game sees (YYYYMMDD), for runs that repeat exactly")
    ap.add_argument("--window", action="store_true", help="play in the game's window (to watch it)")
    ap.add_argument("--screenshot", help="with --window: the last frame as PNG on exit")
    ap.add_argument("--quiet", action="store_true")
    kind = ap.add_mutually_exclusive_group()
    kind.add_argument("--no-upgrades", action="store_true", help="never buy or activate anything")
    kind.add_argument("--idle", action="store_true",
                      help="play the next open task once, answering only what the fight needs to go on")
    ap.add_argument("--progress-dir", help="before each task, copy the progress (prefs.json) to DIR/task-NN.json")
    a = ap.parse_args()
    mode = "idle" if a.idle else "no-upgrades" if a.no_upgrades else "full"
    scenes, per_scene = campaign_of(a.quorvex, a.assets)
    if a.tasks is None:
        a.tasks = scenes * per_scene
    if not 1 <= a.tasks <= scenes * per_scene:
        ap.error("--tasks must be 1 to %d (the campaign's tasks)" % (scenes * per_scene))
    if a.max_tries < 1:
        ap.error("--max-tries must be at least 1")

    say = (lambda *m: None) if a.quiet else (lambda *m: print(*m, file=sys.stderr, flush=True))
    if a.out and os.path.dirname(a.out):
        os.makedirs(os.path.dirname(a.out), exist_ok=True)
    out = open(a.out, "a") if a.out else None
    game = Game(a.quorvex, a.data, seed=a.seed, assets=a.assets, record=a.record, log=a.log,
                extra=(["--today", a.today] if a.today else []) + (["--screenshot", a.screenshot] if a.screenshot else []),
                window=a.window)
    p = Player(game, say, mode, scenes=scenes, per_scene=per_scene)
    if a.progress_dir:
        os.makedirs(a.progress_dir, exist_ok=True)
    started = time.time()
    cleared = 0
    status = 0
    played = []  # the result of each task played

    def emit(row):
        row["frame"] = game.frame
        row["rssKiB"] = game.rss_kib()
        row["wallSeconds"] = round(time.time() - started, 1)
        if out:
            out.write(json.dumps(row) + "\n")
            out.flush()

    try:
        s = p.boot()
        if s.get("scene") == "GuideScene":
            f0 = game.frame
            p.play_tutorial()
            emit({"task": "tutorial", "tries": 1, "fightFrames": game.frame - f0, "result": "won"})
            say("tutorial done at frame %d" % game.frame)
        p.wait_for(lambda s: s.get("scene") == "MapScene" and s.get("hub"), 600, "the hub")
        while True:
            p.hub_ready()
            p.follow_hub_guide()
            prog = p.progress()
            target = prog.get("passedLevel", 0)
            cleared = target
            if target >= a.tasks:
                break
            row = {"task": target + 1, "mode": mode, "goldBefore": prog.get("heroJinbi", 0),
                   "levelBefore": prog.get("heroLv", 0)}
            p.bought, p.bottles, p.fight_frames, p.stars, p.lowest_hp = [], 0, 0, 0, 100
            p.spend_gold()
            row["upgrades"] = list(p.bought)
            if a.progress_dir:
                # The hub has written everything the fight and the shopping changed.
                shutil.copyfile(os.path.join(a.data, "prefs.json"),
                                os.path.join(a.progress_dir, "task-%02d.json" % (target + 1)))
            tries, result = 0, None
            p.start_task(target)
            while True:
                tries += 1
                result = p.fight(retry=tries < a.max_tries and not a.idle)
                if result == "won" or tries >= a.max_tries or result != "lost" or a.idle:
                    break
                p.wait_for(lambda s: s.get("scene") == "FightScene", 300, "the replay")
            played.append(result)
            if result == "timeout":
                # The idle rider never finished: the fight is still running; nothing more to see.
                row.update({"tries": tries, "result": result, "fightFrames": p.fight_frames,
                            "level": prog.get("heroLv", 0), "goldAfter": prog.get("heroJinbi", 0),
                            "bottles": p.bottles, "stars": 0, "weapon": p.weapon, "lowestHp": p.lowest_hp, "passedLevel": target})
                emit(row)
                say("task %2d: timeout after %d frames" % (row["task"], p.fight_frames))
                break
            p.wait_for(lambda s: s.get("scene") == "MapScene" and s.get("hub"), 900, "the hub after the fight")
            p.close_popups()
            after = p.progress()
            row.update({"tries": tries, "result": result, "fightFrames": p.fight_frames,
                        "level": after.get("heroLv", 0), "goldAfter": after.get("heroJinbi", 0),
                        "bottles": p.bottles, "stars": p.stars, "weapon": p.weapon, "lowestHp": p.lowest_hp,
                        "passedLevel": after.get("passedLevel", 0)})
            emit(row)
            say("task %2d: %s in %d tries, %d frames, level %d, gold %d -> %d, %s" % (
                row["task"], result, tries, p.fight_frames, row["level"], row["goldBefore"], row["goldAfter"],
                ",".join(row["upgrades"]) or "no upgrades"))
            if result == "won" and row["passedLevel"] <= target:
                raise Stuck("task %d was won but did not open the next one" % row["task"])
            if a.idle:
                break  # one task, once
            if result != "won":
                say("giving up at task %d" % row["task"])
                status = 1
                break
    except (Stuck, ChannelError) as e:
        say("stuck: %s (frame %d)" % (e, game.frame))
        emit({"task": "stuck", "error": str(e), "frame": game.frame})
        status = 2
    finally:
        try:
            last = p.state()
            cleared = max(cleared, (last.get("progress") or {}).get("passedLevel", 0))
            if a.final_state:
                with open(a.final_state, "w") as f:
                    json.dump(last, f, indent=1, ensure_ascii=False)
        except (Stuck, ChannelError, ValueError):
            pass
        rc = game.close()
        if out:
            out.close()
    if rc != 0:
        say("the game exited with status %s" % rc)
        status = status or 3
    if a.idle:
        # One task played: the line says whether it was won; a loss is a result, not a failure.
        won = 1 if played and played[-1] == "won" else 0
        print("%d of 1 tasks" % won)
        return status
    print("%d of %d tasks" % (min(cleared, a.tasks), a.tasks))
    if status == 0 and cleared < a.tasks:
        status = 1
    return status


if __name__ == "__main__":
    sys.exit(main())
