#!/usr/bin/env python3
"""Checks the difficulty curve from the task lines of the three players (tasks.jsonl of
`CAMPAIGN_MODE=full`, `idle` and `no-upgrades` runs of scripts/campaign.sh) and prints one
line per task and one per rule; exit status 0 when every rule holds (docs/balance.md).

    tools/bot/curve.py FULL.jsonl IDLE.jsonl NO_UPGRADES.jsonl
"""

import argparse
import os
import sys

# No bytecode cache beside the sources of a checkout.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from report import name, rows_of  # noqa: E402

# The campaign the curve is written for: the shipped six scenes of six tasks.
SCENES, PER_SCENE = 6, 6
LAST = SCENES * PER_SCENE

# What the curve asks (docs/balance.md, "The curve").
IDLE_TEACHING = (1, 2)  # tasks an idle rider wins
IDLE_MAX_WINS_LATER = 4  # of the 34 tasks from 1-3 on
STALL_TRIES = 5
STALL_BEFORE = 18  # the no-upgrades player stops before clearing task 18 (3-6)
FULL_MAX_TRIES = 3
FULL_TRIES = (45, 70)
FULL_LEVEL = (15, 30)


def tasks_of(path):
    return {r["task"]: r for r in rows_of(path) if isinstance(r.get("task"), int)}


def check(full, idle, bare):
    """The rules, each as (holds, text)."""
    rules = []
    won = lambda r: r is not None and r.get("result") == "won"  # noqa: E731

    idle_wins = [t for t in range(1, LAST + 1) if won(idle.get(t))]
    missing = [t for t in range(1, LAST + 1) if t not in idle]
    rules.append((all(t in idle_wins for t in IDLE_TEACHING),
                  "idle wins 1-1 and 1-2 (won: %s)" % (", ".join(name(t, PER_SCENE) for t in idle_wins) or "none")))
    rules.append((not [t for t in range(3, 7) if t in idle_wins], "idle loses 1-3 to 1-6"))
    later = [t for t in idle_wins if t >= 3]
    rules.append((len(later) <= IDLE_MAX_WINS_LATER and not missing,
                  "idle loses at least 30 of the 34 tasks from 1-3 on (lost %d%s)" % (
                      34 - len(later) - len([t for t in missing if t >= 3]),
                      ", not played: %s" % ", ".join(name(t, PER_SCENE) for t in missing) if missing else "")))

    cleared = max([r.get("passedLevel", 0) for r in bare.values()] + [0])
    last = bare.get(cleared + 1)
    stalled = last is not None and not won(last) and last.get("tries", 0) >= STALL_TRIES
    rules.append((cleared < STALL_BEFORE and stalled,
                  "no upgrades stalls at %d tries before the end of scene 3 (stopped at %s after %s tries)" % (
                      STALL_TRIES, name(cleared + 1, PER_SCENE) if cleared < LAST else "the end",
                      last.get("tries") if last else "-")))

    tries = {t: full[t].get("tries", 0) for t in full}
    bottles = {t: full[t].get("bottles", 0) for t in full}
    all_won = all(won(full.get(t)) for t in range(1, LAST + 1))
    rules.append((all_won, "full clears all %d tasks" % LAST))
    worst = max(tries.values() or [0])
    rules.append((worst <= FULL_MAX_TRIES, "full: no task takes more than %d tries (most: %d)" % (FULL_MAX_TRIES, worst)))
    total = sum(tries.values())
    rules.append((FULL_TRIES[0] <= total <= FULL_TRIES[1],
                  "full: %d to %d tries in all (%d)" % (FULL_TRIES[0], FULL_TRIES[1], total)))
    for s in range(SCENES):
        scene = range(s * PER_SCENE + 1, (s + 1) * PER_SCENE + 1)
        cost = {t: tries.get(t, 0) + bottles.get(t, 0) for t in scene}
        boss = (s + 1) * PER_SCENE
        others = max(cost[t] for t in scene if t != boss)
        rules.append((cost[boss] > others and cost[boss] >= 2,
                      "full: boss task %d-6 costs the most tries plus bottles of scene %d (%d; the others at "
                      "most %d)" % (s + 1, s + 1, cost[boss], others)))
    level = full.get(LAST, {}).get("level", 0)
    rules.append((FULL_LEVEL[0] <= level <= FULL_LEVEL[1],
                  "full: rider level at the end %d to %d (%d)" % (FULL_LEVEL[0], FULL_LEVEL[1], level)))
    return rules


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("full")
    ap.add_argument("idle")
    ap.add_argument("no_upgrades")
    ap.add_argument("--quiet", action="store_true", help="only the rules")
    a = ap.parse_args()
    full, idle, bare = tasks_of(a.full), tasks_of(a.idle), tasks_of(a.no_upgrades)
    if not a.quiet:
        print("| task | full tries | full bottles | full lowest hp | level | idle | no upgrades |")
        print("|---|---:|---:|---:|---:|---|---|")
        for t in range(1, LAST + 1):
            f, i, b = full.get(t, {}), idle.get(t, {}), bare.get(t)
            print("| %s | %s | %s | %s %% | %s | %s | %s |" % (
                name(t, PER_SCENE), f.get("tries", "-"), f.get("bottles", "-"), f.get("lowestHp", "-"), f.get("level", "-"),
                "%s (%s %%)" % (i.get("result"), i.get("lowestHp", "-")) if i else "-",
                "%s in %d (%d bottles)" % (b.get("result"), b.get("tries", 0), b.get("bottles", 0)) if b else "-"))
    rules = check(full, idle, bare)
    for ok, text in rules:
        print("%s %s" % ("ok  " if ok else "FAIL", text))
    return 0 if all(ok for ok, _ in rules) else 1


if __name__ == "__main__":
    sys.exit(main())
