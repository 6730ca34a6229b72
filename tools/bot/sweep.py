#!/usr/bin/env python3
"""The difficulty curve over several seeds: for each seed the three players of
scripts/campaign.sh (full, then idle from the full run's progress, and no-upgrades), the rules
of tools/bot/curve.py, and one table line per seed in the form of docs/balance.md, section 2.
Seeds run side by side. Exit status 0 when every rule holds on every seed.

    tools/bot/sweep.py build-release/quorvex [--seeds 1-5] [--out DIR] [--jobs 5]
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

# No bytecode cache beside the sources of a checkout.
sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from curve import check, tasks_of  # noqa: E402
from report import name  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(HERE))
MODES = ("full", "idle", "no-upgrades")


def seeds_of(text):
    """"1-5" or "1,3,7" as a list of seeds."""
    out = []
    for part in text.split(","):
        lo, _, hi = part.partition("-")
        out.extend(range(int(lo), int(hi or lo) + 1))
    return out


def last_line(text):
    lines = [l for l in text.splitlines() if l.endswith(" tasks")]
    return lines[-1] if lines else "(no result line)"


def play(binary, seed, out):
    """The three runs of one seed; their final lines by mode."""
    lines = {}
    for mode in MODES:
        env = dict(os.environ, CAMPAIGN_MODE=mode, CAMPAIGN_SEED=str(seed), CAMPAIGN_OUT=os.path.join(out, mode))
        env.pop("CAMPAIGN_TASKS", None)
        if mode == "idle":
            env["CAMPAIGN_FROM"] = os.path.join(out, "full")
        r = subprocess.run([os.path.join(ROOT, "scripts", "campaign.sh"), binary], env=env, cwd=ROOT,
                           stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        lines[mode] = last_line(r.stdout)
    return lines


def summary(seed, out, lines):
    """The table line of one seed and the rules that fail."""
    full = tasks_of(os.path.join(out, "full", "tasks.jsonl"))
    idle = tasks_of(os.path.join(out, "idle", "tasks.jsonl"))
    bare = tasks_of(os.path.join(out, "no-upgrades", "tasks.jsonl"))
    tries = sum(r.get("tries", 0) for r in full.values())
    bottles = sum(r.get("bottles", 0) for r in full.values())
    level = full[max(full)].get("level", 0) if full else 0
    cost = {t: r.get("tries", 0) + r.get("bottles", 0) for t, r in full.items()}
    bosses = ", ".join(str(cost.get(s * 6 + 6, "-")) for s in range(6))
    others = max([c for t, c in cost.items() if t % 6] + [0])
    won = [name(t) for t in sorted(idle) if idle[t].get("result") == "won"]
    cleared = max([r.get("passedLevel", 0) for r in bare.values()] + [0])
    stop = bare.get(cleared + 1)
    stall = "%s, %d tries" % (name(cleared + 1), stop.get("tries", 0)) if stop else "the end"
    row = "| %d | %d, %d, %d | %s / %d | %s (%s) | %s (%s) |" % (
        seed, tries, bottles, level, bosses, others, ", ".join(won) or "none", lines["idle"].replace(" tasks", ""),
        stall, lines["no-upgrades"].replace(" tasks", ""))
    fails = [text for ok, text in check(full, idle, bare) if not ok]
    return row, fails


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("quorvex", help="the quorvex program (a Release build)")
    ap.add_argument("--seeds", default="1-5", help="seeds, as 1-5 or 1,3,7")
    ap.add_argument("--out", help="keep the runs here (seed-N/full, idle, no-upgrades); default a temporary folder")
    ap.add_argument("--jobs", type=int, default=5, help="seeds played side by side")
    a = ap.parse_args()
    binary = os.path.abspath(a.quorvex)
    seeds = seeds_of(a.seeds)
    out = a.out or tempfile.mkdtemp(prefix="quorvex-sweep.")
    for s in seeds:
        d = os.path.join(out, "seed-%d" % s)
        if os.path.exists(d):
            shutil.rmtree(d)
        os.makedirs(d)
    with ThreadPoolExecutor(max(1, a.jobs)) as pool:
        played = list(pool.map(lambda s: (s, play(binary, s, os.path.join(out, "seed-%d" % s))), seeds))
    print("| seed | full: tries, bottles, final level | full: boss tries + bottles (scenes 1–6) / most of the "
          "other tasks | idle: won | no upgrades: stops at |")
    print("|---|---|---|---|---|")
    failing = []
    for seed, lines in played:
        row, fails = summary(seed, os.path.join(out, "seed-%d" % seed), lines)
        print(row)
        failing.extend("seed %d: %s" % (seed, f) for f in fails)
    print()
    for seed, lines in played:
        print("seed %d: full %s; idle %s; no upgrades %s" % (seed, lines["full"], lines["idle"], lines["no-upgrades"]))
    for f in failing:
        print("FAIL " + f)
    print("sweep: runs in %s" % out, file=sys.stderr)
    return 1 if failing else 0


if __name__ == "__main__":
    sys.exit(main())
