#!/usr/bin/env bash
# Screenshots of every screen and state a reviewer needs, and one contact sheet of them all.
#
#   scripts/gallery.sh [BUILD_DIR] [OUT_DIR]      (defaults: build, BUILD_DIR/gallery)
#   GALLERY_ONLY=hub scripts/gallery.sh ...       only the shots whose name holds "hub"
#   GALLERY_LANG=en scripts/gallery.sh ...        every shot in English (zh, en; default: the
#                                                 game's own choice)
#
# Each shot starts the real game in a fresh data folder (with the progress the shot needs),
# plays a scripted input, and is taken under Xvfb when the state it shows has been reached. The
# frame is found first with quick headless runs (same seed and input, so the same game), then
# the desktop build runs to that frame and writes the screenshot. A screen or state the build
# does not reach yet is skipped with a line saying so. Needs: Xvfb (xvfb-run), python3.
set -euo pipefail
build=${1:-build}
out=${2:-$build/gallery}
game=$build/quorvex
artgen=$build/quorvex-artgen
for f in "$game" "$artgen"; do
  [ -x "$f" ] || { echo "gallery: $f is missing; build first" >&2; exit 2; }
done
command -v xvfb-run >/dev/null || { echo "gallery: xvfb-run is missing (scripts/deps.sh test)" >&2; exit 2; }
mkdir -p "$out"
[ -n "${GALLERY_ONLY:-}" ] || rm -f "$out"/*.png
GAME=$game OUT=$out GALLERY_ONLY=${GALLERY_ONLY:-} GALLERY_LANG=${GALLERY_LANG:-} exec python3 - "$artgen" <<'PY'
import concurrent.futures as cf
import json
import os
import shutil
import subprocess
import sys
import tempfile

GAME, OUT, ARTGEN = os.environ["GAME"], os.environ["OUT"], sys.argv[1]
LANG_ARGS = ["--lang", os.environ["GALLERY_LANG"]] if os.environ.get("GALLERY_LANG") else []
OK, BACK, LEFT, RIGHT, UP, DOWN = 164, 6, 26, 27, 28, 29
HUB = {"GUIDE_OR_NOT": 0, "HEROJINBI": 20000, "PASSED_LEVEL": 12, "HEROLV": 12}
STRONG = {"GUIDE_OR_NOT": 0, "HEROLV": 60, "WEAPON1_LV": 30, "MOTO1_LV": 30, "HEROXUEPING": 9, "SKILL2_LV": 10,
          "SKILL2_JIHUO": 1, "SKILL3_JIHUO": 1,
          "WEAPON2_JIHUO": 1, "WEAPON3_JIHUO": 1}
WEAK = {"GUIDE_OR_NOT": 0, "HEROLV": 1, "HEROXUEPING": 0}


def press(frame, code, hold=2):
    return ["%d key-down %d" % (frame, code), "%d key-up %d" % (frame + hold, code)]


def talk_through(start=20, until=400):
    out = []
    for f in range(start, until, 15):
        out += press(f, OK)
    return out


def sweep(start, rounds, ok=True):
    """Rides right and back again, so the rider meets every wave; OK fires the skill."""
    out = []
    for k in range(rounds):
        b = start + k * 200
        out += press(b, RIGHT, 60) + press(b + 100, LEFT, 30)
        if ok:
            out += press(b + 150, OK)
    return out


class Run:
    """One game run: a fresh data folder with the given progress, scripted input, N frames."""

    def __init__(self, prefs, args, lines):
        self.prefs, self.args, self.lines = prefs, args, lines

    def go(self, frames, shot=None):
        d = tempfile.mkdtemp(prefix="gallery_")
        try:
            if self.prefs is not None:
                with open(os.path.join(d, "prefs.json"), "w") as f:
                    json.dump(self.prefs, f)
            inp = os.path.join(d, "input.txt")
            with open(inp, "w") as f:
                f.write("\n".join(sorted(self.lines, key=lambda l: int(l.split()[0]))) + "\n")
            dump = os.path.join(d, "state.json")
            cmd = [GAME, "--data", os.path.join(d, "data"), "--frames", str(frames), "--seed", "7", "--input", inp,
                   "--dump-state", dump] + LANG_ARGS + self.args
            os.makedirs(os.path.join(d, "data"))
            if self.prefs is not None:
                shutil.move(os.path.join(d, "prefs.json"), os.path.join(d, "data", "prefs.json"))
            if shot:
                cmd = ["xvfb-run", "-a", "-s", "-screen 0 1280x800x24"] + cmd + ["--screenshot", shot]
            else:
                cmd.append("--headless")
            subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=600)
            try:
                with open(dump) as f:
                    return json.load(f)
            except (OSError, ValueError):
                return {}
        finally:
            shutil.rmtree(d, ignore_errors=True)


def widget(state, name):
    for w in state.get("widgets", []):
        if w.get("name") == name:
            return w
    return None


def fight(state):
    return state.get("fight") or {}


def find_frame(run, test, limit, step=25, start=0):
    """The first frame (on a step) at which test(state) holds, from headless runs."""
    frames = list(range(max(step, start), limit + 1, step)) or [limit]
    with cf.ThreadPoolExecutor(8) as pool:
        states = list(pool.map(run.go, frames))
    for f, s in zip(frames, states):
        if s and test(s):
            return f, s
    return None, None


def tap(state, name, at):
    """A touch on a widget where the state shows it (nothing when it is not there)."""
    w = widget(state, name)
    if not w:
        return []
    return ["%d touch-begin %d %d" % (at, w["x"], w["y"]), "%d touch-end %d %d" % (at + 3, w["x"], w["y"])]


def popups(state):
    return (state.get("hub") or {}).get("popups") or []


def clear_popups(prefs, args, lines, at):
    """Closes the pop-ups the hub opens on entry (Back, else OK), so the hub itself can be used;
    returns the input and the frame from which the hub is free."""
    for _ in range(6):
        s = Run(prefs, args, lines).go(at)
        if not popups(s):
            return lines, at
        before = list(popups(s))
        lines = lines + press(at, BACK)
        if popups(Run(prefs, args, lines).go(at + 40)) == before:
            lines = lines[:-2] + press(at, OK)
        at += 40
    return lines, at


def touch_widget(prefs, args, lines, name, at):
    """Adds a touch on a widget, found where the game has placed it at frame `at` (after the
    hub's entry pop-ups are closed)."""
    lines, at = clear_popups(prefs, args, lines, at)
    s = Run(prefs, args, lines).go(at)
    w = widget(s, name)
    if not w:
        return None, s, at
    x, y = int(w["x"]), int(w["y"])
    return lines + ["%d touch-begin %d %d" % (at, x, y), "%d touch-end %d %d" % (at + 3, x, y)], s, at


def after_talk(prefs, args):
    """OK presses while the fight's opening talk lasts (afterwards OK would fire the skill),
    and the frame at which the talk is over."""
    lines = talk_through(20, 1200)
    end, _ = find_frame(Run(prefs, args, lines), lambda s: fight(s) and not fight(s).get("talking"), 1200, step=5)
    end = end or 400
    return [l for l in lines if int(l.split()[0]) < end], end


def on_screen(s):
    return [e for e in fight(s).get("enemies", []) if not e.get("entering") and not e.get("dead") and
            100 < e.get("x", 0) < 740]


# Shots: file name, prefs, arguments, input lines (or a function of the talk's end frame giving
# them), the state to show, frame limit, frames to let it settle, a widget to touch first and
# when, and input to add once the state is reached (a function of that frame).
SHOTS = []


def shot(name, prefs=None, args=(), lines=(), test=lambda s: True, limit=60, settle=0, touch=None, then=None,
         stages=(), clear=False):
    """stages: after the state is reached, (input from that frame, the next state to wait for or
    None, frames to wait at most), in turn; clear: close the hub's entry pop-ups first."""
    SHOTS.append(dict(name=name, prefs=prefs, args=list(args), lines=lines, test=test, limit=limit,
                      settle=settle, touch=touch, then=then, stages=list(stages), clear=clear))




scene_is = lambda n: (lambda s: s.get("scene") == n)
shot("01-loading", test=scene_is("SplashScene"), limit=4)
shot("02-hub-entry-popup", HUB, test=lambda s: s.get("scene") == "MapScene" and bool(popups(s)), limit=400,
     settle=30)
shot("02-title", HUB, touch=("Button_Back", 120), test=scene_is("MainMenuScene"), limit=800, settle=40)
# the exit box over the title screen (Back): an opaque dialog, nothing of the title shows through
shot("02-title-exit-box", HUB, touch=("Button_Back", 120), test=scene_is("MainMenuScene"), limit=800,
     then=lambda f, st: press(f + 40, BACK), settle=80)
# Right moves the title's focus from the start button to the sound switch
shot("02-title-focus-sound", HUB, touch=("Button_Back", 120), test=scene_is("MainMenuScene"), limit=800,
     then=lambda f, st: press(f + 40, RIGHT), settle=70)
# the tab row with the focus on it (where the hub puts it once the entry pop-ups are closed), and
# without it (Down moves the focus into the tab)
hub_free = lambda s: s.get("scene") == "MapScene" and not popups(s) and not (s.get("hub") or {}).get("sliding")
shot("03-hub-tab-row-focus", HUB, clear=True, test=hub_free, limit=800, settle=30)
shot("03-hub-tab-row-no-focus", HUB, clear=True, test=hub_free, limit=800, then=lambda f, st: press(f + 30, DOWN),
     settle=60)
for i, (tab, button) in enumerate([("fight", "Button_Fight"), ("hero", "Button_Renwu"), ("skills", "Button_Jineng"),
                                   ("weapons", "Button_Wuqi"), ("garage", "Button_Cheku"), ("store", "Button_Shop")]):
    shot("%02d-hub-%s" % (3 + i, tab), HUB, touch=(button, 120),
         test=lambda s, i=i: s.get("scene") == "MapScene" and (s.get("hub") or {}).get("tab") == i and
         not popups(s), limit=800, settle=40)
# the garage's preview of the second and third motorbikes (the next arrow, once or twice)
for n, look in ((1, "fiery-red"), (2, "gold")):
    shot("07-hub-garage-%s" % look, dict(HUB, MOTO2_JIHUO=1, MOTO3_JIHUO=1), touch=("Button_Cheku", 120),
         test=lambda s: hub_free(s) and (s.get("hub") or {}).get("tab") == 4, limit=800,
         stages=[(lambda f, st, n=n: sum((tap(st, "Button_Jiantou2", f + 20 + 30 * k) for k in range(n)),
                                                    []), None, 0)], settle=90)
# the weapon screen's second and third blades (the next arrow, once or twice)
for n, look in ((1, "ice"), (2, "fire")):
    shot("06-hub-weapons-%s" % look, dict(HUB, WEAPON2_JIHUO=1, WEAPON3_JIHUO=1), touch=("Button_Wuqi", 120),
         test=lambda s: hub_free(s) and (s.get("hub") or {}).get("tab") == 3, limit=800,
         stages=[(lambda f, st, n=n: sum((tap(st, "Button_Jiantou2", f + 20 + 30 * k) for k in range(n)),
                                                    []), None, 0)], settle=90)
# the stage selection with every motorbike activated: each in its own colour
shot("03-hub-fight-every-bike", dict(HUB, MOTO2_JIHUO=1, MOTO3_JIHUO=1), clear=True, test=hub_free, limit=800,
     settle=30)
for i, (pop, button) in enumerate([("settings", "Button_Setting"), ("sign-in", "Button_Sign"),
                                   ("bulletin", "Button_Bulletin")]):
    shot("%02d-popup-%s" % (9 + i, pop), HUB, touch=(button, 120),
         test=lambda s: s.get("scene") == "MapScene" and bool(popups(s)), limit=800, settle=30)
TUTORIAL_STEPS = 16  # the tutorial's steps are shots "12-tutorial-NN-..."
names = ["suburban-road", "old-harbour", "ruined-circus", "poison-vine-garden", "neon-fun-fair", "arms-tower"]
for sc in range(6):
    shot("%02d-fight-%s" % (22 + sc, names[sc]), STRONG, ["--start-fight", str(sc), "0"],
         lambda end: press(end + 10, RIGHT, 30), test=lambda s: len(on_screen(s)) >= 1, limit=2500, settle=10)
shot("28-boss", STRONG, ["--start-fight", "0", "5"], lambda end: sweep(end + 10, 40, ok=False),
     test=lambda s: any(e.get("enemyType", 0) >= 51 for e in on_screen(s)), limit=8000, settle=20)
shot("29-skill", STRONG, ["--start-fight", "1", "0"], lambda end: press(end + 10, RIGHT, 30),
     test=lambda s: len(on_screen(s)) >= 1, limit=2500,
     then=lambda f, st: sum((tap(st, "Button_BigAttack2", f + 10 * k) for k in range(4)), []), settle=60)
shot("30-victory", STRONG, ["--start-fight", "0", "0"], lambda end: sweep(end + 10, 30, ok=False),
     test=lambda s: fight(s).get("outcome") == 1, limit=6000, settle=30)
shot("31-defeat", WEAK, ["--start-fight", "5", "5"], lambda end: [],
     test=lambda s: fight(s).get("panel") == "FightFailureLayer", limit=8000, settle=40)
# the pause panel with its focus on each weapon in turn (Right moves it along the row)
for k in range(3):
    shot("32-pause-focus-blade%d" % (k + 1), STRONG, ["--start-fight", "2", "0"], lambda end: press(end + 20, BACK),
         test=lambda s: widget(s, "Panel_ChangeWeaponRoot") is not None, limit=1500,
         then=lambda f, st, k=k: sum((press(f + 30 + 20 * i, RIGHT) for i in range(k)), []), settle=60 + 20 * k)
for n, (look, moto) in enumerate([("fiery-red-bike", 1), ("gold-heavy-bike", 2)]):
    prefs = dict(STRONG, MOTO_TYPE=moto, MOTO2_JIHUO=1, MOTO3_JIHUO=1)
    shot("%02d-fight-%s" % (33 + n, look), prefs, ["--start-fight", str(3 * n), "1"],
         lambda end: press(end + 10, RIGHT, 30), test=lambda s: len(on_screen(s)) >= 1, limit=2500, settle=30)
for n, (look, rights) in enumerate([("ice-blade", 1), ("fire-blade", 2)]):
    # the pause panel's weapon row (it answers keys after its first 0.4 s): move right, take it,
    # carry on
    shot("%02d-fight-%s" % (35 + n, look), STRONG, ["--start-fight", str(1 + 3 * n), "0"],
         lambda end, rights=rights: press(end + 20, BACK) + sum((press(end + 55 + 15 * k, RIGHT) for k in
                                                                 range(rights)), []) + press(end + 100, OK) +
         press(end + 130, RIGHT, 30),
         test=lambda s: len(on_screen(s)) >= 1 and widget(s, "Panel_ChangeWeaponRoot") is None, limit=2500,
         settle=30)
TODAY = ["--today", "20270102"]
SEEN_TODAY = {"LOGINDATE": "20270102", "LOGINDAYS": 1}  # no login box on the hub's entry
# The card flip of a first clear, before and after a card is turned: win 1-1, OK on the victory
# panel, the hub opens the flip with the focus on the first card; OK turns it.
won = lambda s: fight(s).get("outcome") == 1
flip = (lambda f, st: press(f + 60, OK), lambda s: "FanPaiLayer" in popups(s), 600)
shot("37-card-flip-before", dict(STRONG, **SEEN_TODAY), ["--start-fight", "0", "0"] + TODAY,
     lambda end: sweep(end + 10, 30, ok=False), test=won, limit=6000, stages=[flip], settle=40)
shot("38-card-flip-after", dict(STRONG, **SEEN_TODAY), ["--start-fight", "0", "0"] + TODAY,
     lambda end: sweep(end + 10, 30, ok=False), test=won, limit=6000,
     stages=[flip, (lambda f, st: press(f + 40, OK), None, 0)], settle=260)
# A talk line spoken by an enemy (1-1) and by a boss (1-6, the scarecrow): the second line of the
# fight's opening talk, reached with one OK once the first has typed out, shown when it has typed
# out in turn (140 frames later).
talking = lambda s: bool(fight(s).get("talking"))
shot("39-talk-enemy", STRONG, ["--start-fight", "0", "0"], press(150, OK), test=talking, limit=25, settle=265)
shot("40-talk-boss", STRONG, ["--start-fight", "0", "5"], press(150, OK), test=talking, limit=25, settle=265)


# The card flip a first clear left due (opened on the hub's entry) after its card is turned, and
# an upgrade refused for want of gold (the hero's next level costs 21000).
FLIP = dict(HUB, FANPAI_PENDING=12, FANPAI12=1)
shot("42-card-flip-due-on-hub-entry", FLIP, lines=press(80, OK),
     test=lambda s: "FanPaiLayer" in popups(s) and widget(s, "Fanpai_jiang_a") is not None, limit=600, settle=90)
shot("41-not-enough-gold", HUB, touch=("Button_Renwu", 120),
     test=lambda s: (s.get("hub") or {}).get("tab") == 1 and not popups(s) and not (s.get("hub") or {}).get("sliding"),
     limit=800, settle=20, then=lambda f, st: tap(st, "Button_Jinbishshengji", f + 5))

def take(s):
    lines = s["lines"]
    if callable(lines):
        talk, end = after_talk(s["prefs"], s["args"])
        lines = talk + lines(end)
    lines = list(lines)
    start = 0
    if s["clear"]:
        lines, start = clear_popups(s["prefs"], s["args"], lines, 120)
    if s["touch"]:
        name, at = s["touch"]
        lines, state, start = touch_widget(s["prefs"], s["args"], lines, name, at)
        if lines is None:
            return s["name"], "skipped: no widget %s on %s yet" % (name, state.get("scene", "the screen"))
    run = Run(s["prefs"], s["args"], lines)
    frame, state = find_frame(run, s["test"], s["limit"], start=start + 5)
    if frame is None:
        return s["name"], "skipped: not reached within %d frames" % s["limit"]
    for more, test, wait in s["stages"]:
        lines = lines + more(frame, state)
        run = Run(s["prefs"], s["args"], lines)
        if test:
            reached, state = find_frame(run, test, frame + wait, step=10, start=frame + 10)
            if reached is None:
                return s["name"], "skipped: a later state not reached within %d frames" % wait
            frame = reached
    if s["then"]:
        run = Run(s["prefs"], s["args"], lines + s["then"](frame, state))
    frame += s["settle"]
    path = os.path.join(OUT, s["name"] + ".png")
    run.go(frame, shot=path)
    if not os.path.exists(path):
        return s["name"], "skipped: no screenshot (no display?)"
    return s["name"], "frame %d" % frame


def tutorial():
    """Plays the tutorial as a player would, answering what each step waits for, and takes one
    shot of every step it reaches."""
    lines, steps, frame, chunk = [], [], 0, 30
    answers = {"talk": [OK], "ok": [OK], "right": [RIGHT], "back": [BACK], "weapon": [RIGHT, OK], "kill": [RIGHT]}
    touches = {"skill": ["Button_BigAttack1", "Button_BigAttack2"], "gun": ["Button_Jiqianggongji"]}
    while frame < 9000 and len(steps) < TUTORIAL_STEPS:
        frame += chunk
        st = Run(None, [], lines).go(frame)
        g = st.get("guide") if st else None
        if not st or st.get("scene") != "GuideScene" or not g:
            break
        if not steps or steps[-1][0] != g.get("stage"):
            steps.append((g.get("stage"), frame, g.get("waitingFor") or "wait"))
        want = g.get("waitingFor")
        for k, code in enumerate(answers.get(want, [])):
            lines += press(frame + 2 + 8 * k, code, 12 if code in (LEFT, RIGHT) else 2)
        for name in touches.get(want, []):
            w = widget(st, name)
            if w and w.get("touch", True):
                lines += ["%d touch-begin %d %d" % (frame + 2, w["x"], w["y"]),
                          "%d touch-end %d %d" % (frame + 5, w["x"], w["y"])]
                break
    out = []
    for k, (stage, at, want) in enumerate(steps):
        name = "12-tutorial-%02d-%s" % (k + 1, want)
        path = os.path.join(OUT, name + ".png")
        Run(None, [], lines).go(at + 20, shot=path)
        out.append((name, "frame %d" % (at + 20) if os.path.exists(path) else "skipped: no screenshot"))
    if not steps:
        out.append(("12-tutorial", "skipped: no tutorial on a fresh start"))
    return out


ONLY = os.environ.get("GALLERY_ONLY", "")  # a part of shot names: take only those (for quick looks)
if ONLY:
    SHOTS = [s for s in SHOTS if ONLY in s["name"]]
results = {}
with cf.ThreadPoolExecutor(4) as pool:
    guided = pool.submit(tutorial if not ONLY or ONLY in "tutorial" else list)
    results.update(pool.map(take, SHOTS))
    tutorial_results = guided.result()
SHOTS = SHOTS[:1] + [dict(name=n) for n, _ in tutorial_results] + SHOTS[1:]
results.update(tutorial_results)
for s in SHOTS:
    print("gallery: %-28s %s" % (s["name"], results.get(s["name"])))
pngs = sorted(os.path.join(OUT, f) for f in os.listdir(OUT) if f.endswith(".png") and f != "contact-sheet.png")
sheet = os.path.join(OUT, "contact-sheet.png")
subprocess.run([ARTGEN, "--contact-sheet", sheet, "--columns", "5"] + pngs, check=False)
print("gallery: %d screenshots, contact sheet %s" % (len(pngs), sheet))
PY
