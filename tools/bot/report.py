#!/usr/bin/env python3
"""Turns the bot's task lines (JSON, one a task) into the campaign table (Markdown), the
resident memory every few tasks, the totals and a last line "N of M tasks".

    tools/bot/report.py tasks.jsonl --of TASKS --per-scene N [--wall SECONDS] [--rss-every 3]

--of and --per-scene give the campaign's shape (its tasks, and the tasks of a scene).
"""

import argparse
import json
import sys


def rows_of(path):
    rows = []
    with open(path) as f:
        for line in f:
            line = line.strip()
            if line:
                rows.append(json.loads(line))
    return rows


def mib(kib):
    return "%.1f" % (kib / 1024.0) if kib and kib > 0 else "?"


def name(task, per_scene):
    """Campaign number (from 1) as scene-task."""
    scene, t = divmod(task - 1, per_scene)
    return "%d-%d" % (scene + 1, t + 1)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("tasks")
    ap.add_argument("--wall", type=float, help="wall time of the run in seconds")
    ap.add_argument("--rss-every", type=int, default=3)
    ap.add_argument("--of", type=int, required=True, help="tasks in the campaign")
    ap.add_argument("--per-scene", type=int, required=True, help="tasks of a scene")
    ap.add_argument("--mode", default="full", help="idle: each task played once on its own; count the wins")
    a = ap.parse_args()
    rows = rows_of(a.tasks)
    tasks = [r for r in rows if isinstance(r.get("task"), int)]
    stuck = [r for r in rows if r.get("task") == "stuck"]
    tutorial = [r for r in rows if r.get("task") == "tutorial"]

    out = []
    out.append("| task | tries | fight frames | level | gold before | gold after | upgrades bought | bottles | stars |")
    out.append("|---:|---:|---:|---:|---:|---:|---|---:|---:|")
    if tutorial:
        out.append("| tutorial | 1 | %d | | | | | | |" % tutorial[0].get("fightFrames", 0))
    for r in tasks:
        ups = {}
        for u in r.get("upgrades") or []:
            ups[u] = ups.get(u, 0) + 1
        bought = ", ".join("%s ×%d" % (k, v) if v > 1 else k for k, v in ups.items()) or "—"
        out.append("| %s%s | %d | %d | %d | %d | %d | %s | %d | %d |" % (
            name(r["task"], a.per_scene), "" if r.get("result") == "won" else " (" + str(r.get("result")) + ")",
            r.get("tries", 0), r.get("fightFrames", 0), r.get("level", 0), r.get("goldBefore", 0),
            r.get("goldAfter", 0), bought, r.get("bottles", 0), r.get("stars", 0)))
    out.append("")

    out.append("| after task | RSS (MiB) | wall (s) |")
    out.append("|---:|---:|---:|")
    for r in tasks:
        # Also after the first scene, half-way and at the end.
        if r["task"] % a.rss_every == 0 or r["task"] in (2, a.per_scene, a.of // 2, a.of) or r is tasks[-1]:
            out.append("| %d | %s | %s |" % (r["task"], mib(r.get("rssKiB")), r.get("wallSeconds", "")))
    out.append("")

    won = [r for r in tasks if r.get("result") == "won"]
    frames = sum(r.get("fightFrames", 0) for r in tasks) + sum(r.get("fightFrames", 0) for r in tutorial)
    tries = sum(r.get("tries", 0) for r in tasks)
    bottles = sum(r.get("bottles", 0) for r in tasks)
    if a.mode == "idle":
        # Separate runs: the frames of each start again from 0.
        played = sum(r.get("frame", 0) for r in rows)
    else:
        played = max([r.get("frame", 0) for r in rows] + [0])
    out.append("Totals: %d tries for %d tasks; %d bottles; %.2f hours of play (%d frames at 60 a second, "
               "menus included), %.2f hours of it in fights; final level %d%s." % (
                   tries, len(won), bottles, played / 60.0 / 3600.0, played, frames / 60.0 / 3600.0,
                   tasks[-1].get("level", 0) if tasks else 0, "; wall time %.0f s" % a.wall if a.wall else ""))
    for r in stuck:
        out.append("Stopped: %s" % r.get("error"))
    if a.mode == "idle":
        out.append("Won: %s" % (", ".join(name(r["task"], a.per_scene) for r in won) or "none"))
        cleared = len(won)
    else:
        cleared = max([r.get("passedLevel", 0) for r in tasks] + [0])
    out.append("%d of %d tasks" % (min(cleared, a.of), a.of))
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())
