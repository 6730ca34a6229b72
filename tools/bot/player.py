"""A player with a TV remote: it sees the game only through the state dump and acts only by
key presses (direction keys, OK, Back). It plays the tutorial, then every task in order from
the stage selection, spends its gold on upgrades between tasks and retries a lost task.

Three kinds of player (`mode`): "full" as above; "no-upgrades" plays the fights the same way
but never buys or activates anything; "idle" only answers what the fight needs answered to go
on (OK through the talks and the victory panel, the refusal of the bottle): no steering, no
skill, so that its result says whether a task asks anything of the player at all."""

import math

from channel import BACK, DOWN, LEFT, OK, RIGHT, UP

TABS = ["Button_Fight", "Button_Renwu", "Button_Jineng", "Button_Wuqi", "Button_Cheku", "Button_Shop"]
TAB_FIGHT, TAB_HERO, TAB_SKILL, TAB_WEAPON, TAB_MOTO, TAB_STORE = range(6)

# Frames between two looks at the fight: a remote player reacts in about a tenth of a second.
FIGHT_LOOK = 6
# A fight that has not ended after this many frames is stuck (the longest tasks take ~3 min).
FIGHT_LIMIT = 60 * 60 * 12
# An idle rider may never reach an enemy that keeps its distance: after this much fighting time
# the fight counts as not won ("timeout").
IDLE_LIMIT = 60 * 60 * 4
MODES = ("full", "no-upgrades", "idle")
# A panel or pop-up answers only keys pressed once it has shown for 0.4 s (24 frames): the bot,
# like a player who looks before pressing, waits that long (and a little more) from the moment it
# first sees one.
PANEL_GUARD = 26


class Stuck(RuntimeError):
    """The game did not react as a player would expect; the message says where."""


def widgets(state):
    return {w.get("name"): w for w in state.get("widgets") or []}


def lit_stars(state):
    """Stars the victory panel has lit so far (each lit one shows the star image)."""
    return sum(1 for n, w in widgets(state).items()
               if (n or "").startswith("Image_Star") and w.get("image") == "ui_jiangli_star.png")


def ellipse(dx, dy):
    # The fight measures reach with the vertical offset counted four times.
    return math.hypot(dx, 4 * dy)


class Player:
    def __init__(self, game, say=print, mode="full", scenes=1, per_scene=1):
        if mode not in MODES:
            raise ValueError("unknown mode %r" % mode)
        self.g = game
        self.scenes, self.per_scene = scenes, per_scene  # the campaign's shape
        self.say = say
        self.mode = mode
        self.shops = mode == "full"  # buys and activates between tasks
        self.fights = mode != "idle"  # steers, casts the skill and drinks the bottle
        self.bought = []  # upgrades of the current task, as "hero", "weapon3", ...
        self.wanted_weapon = 0  # the best activated weapon, chosen in the pause panel
        self.fight_frames = 0
        self.bottles = 0
        self.stars = 0
        self.weapon = 0  # the weapon in use when the fight was last seen
        self.lowest_hp = 100  # the rider's lowest health of the task's fights, in percent
        self._panel = None  # the panel or pop-up in front, and the frame it was first seen
        self._panel_since = 0

    # ---- waiting ----------------------------------------------------------------------------
    def state(self):
        return self.g.state()

    def settle(self, frames=2):
        if not self.g.step(frames):
            raise Stuck("the game ended")

    def wait_for(self, test, limit, what, every=5):
        """Steps until test(state) holds; the state that passed."""
        waited = 0
        while True:
            s = self.state()
            if test(s):
                return s
            if waited >= limit:
                raise Stuck("waited %d frames for %s (scene %s)" % (waited, what, s.get("scene")))
            self.settle(every)
            waited += every

    def press(self, code, settle=2):
        self.g.press(code, settle)

    def look_at(self, panel):
        """Before a key for `panel` (the one in front, or None): waits until it has shown long
        enough to take keys."""
        if panel != self._panel:
            self._panel, self._panel_since = panel, self.g.frame
        if panel is None:
            return
        wait = self._panel_since + PANEL_GUARD - self.g.frame
        if wait > 0:
            self.settle(wait)

    # ---- start-up and tutorial --------------------------------------------------------------
    def boot(self):
        return self.wait_for(lambda s: s.get("scene") not in ("", "SplashScene"), 60 * 30, "loading")

    def play_tutorial(self):
        """The scripted first fight: each stage says which control it waits for."""
        keys = {"talk": OK, "ok": OK, "skill": OK, "weapon": OK, "right": RIGHT, "back": BACK}
        for _ in range(5000):
            s = self.state()
            if s.get("scene") != "GuideScene":
                return s
            guide = s.get("guide") or {}
            if guide.get("talking"):
                self.press(OK, 8)
                continue
            code = keys.get(guide.get("waitingFor"))
            if code is None:
                self.settle(10)  # the rider acts on its own (a walk, a strike, the gun)
            else:
                self.press(code, 8)
        raise Stuck("the tutorial did not end")

    # ---- the hub ----------------------------------------------------------------------------
    def hub(self, s=None):
        s = s or self.state()
        if s.get("scene") != "MapScene" or not s.get("hub"):
            raise Stuck("expected the hub, found %s" % s.get("scene"))
        return s["hub"]

    def close_popups(self):
        """Takes every pop-up's reward and closes it."""
        flipped = False
        for _ in range(40):
            s = self.state()
            if s.get("scene") != "MapScene":
                return s
            popups = (s.get("hub") or {}).get("popups") or []
            if not popups:
                self.look_at(None)
                return s
            top = popups[0]
            self.look_at(top)
            if top == "FanPaiLayer" and not flipped:
                self.press(OK, 5)  # turn the focused card
                flipped = True
                self.settle(150)  # the card blinks, turns and pays
                continue
            if top == "FreeBoxLayer":
                self.settle(90)  # the tick lands and the day's reward is paid
            self.press(BACK, 20)  # cards, the daily box, the bulletin board, the exit box
        raise Stuck("a pop-up does not close: %s" % popups)

    def hub_ready(self):
        """The hub after its entry: the slide over, the entry pop-ups (they open once the entry
        transition has ended) taken and closed."""
        self.wait_still()
        self.settle(30)
        return self.close_popups()

    def wait_still(self):
        return self.wait_for(lambda s: s.get("scene") != "MapScene" or not (s.get("hub") or {}).get("sliding"),
                             240, "the tab slide to end", every=3)

    def to_tab_row(self):
        for _ in range(12):
            h = self.hub()
            if h.get("popups"):
                self.close_popups()
                continue
            if h.get("focusArea") == 0:
                return h
            self.press(UP, 4)
        raise Stuck("the focus does not reach the tab row")

    def open_tab(self, tab):
        """Moves the focus along the tab row to `tab` and waits for its screen; False when the
        hub keeps another tab (its guide allows only one button)."""
        h = self.to_tab_row()
        for _ in range(8):
            if h.get("focus") == TABS[tab]:
                break
            here = TABS.index(h["focus"]) if h.get("focus") in TABS else 0
            self.press(RIGHT if (tab - here) % 6 <= 3 else LEFT, 4)
            self.wait_still()
            h = self.hub()
        s = self.wait_still()
        return self.hub(s).get("tab") == tab

    def enter_tab(self, tab):
        """Opens `tab` and moves the focus into its screen; the focused widget's name."""
        for _ in range(3):
            if not self.open_tab(tab):
                return None
            for _ in range(3):
                h = self.hub()
                if h.get("popups"):
                    break  # one opened late (the hub opens them after its entry): close, go again
                if h.get("focusArea") == 1 and h.get("focus"):
                    return h["focus"]
                self.press(DOWN, 4)
            self.close_popups()
        return None

    def focus_to(self, name, moves, limit=8):
        """Presses the moves (key codes, tried in turn) until `name` is focused."""
        for i in range(limit):
            h = self.hub()
            if h.get("focus") == name:
                return True
            if h.get("focusArea") != 1:
                return False
            self.press(moves[i % len(moves)], 4)
        return self.hub().get("focus") == name

    # ---- the hub's guide for new players ----------------------------------------------------
    def follow_hub_guide(self):
        """After the first fight the hub points at one hero upgrade, then back at the fight tab."""
        for _ in range(20):
            self.close_popups()
            h = self.hub()
            stage = h.get("guideStage", 3)
            if stage in (0, 3):
                return
            if stage == 1:
                self.wait_still()
                if self.hub().get("focusArea") != 1:
                    self.press(DOWN, 4)
                self.focus_to("Button_Jinbishshengji", [UP])
                self.press(OK, 20)
            elif stage == 2:
                self.open_tab(TAB_FIGHT)
        raise Stuck("the hub's guide does not end")

    # ---- upgrades ---------------------------------------------------------------------------
    def progress(self):
        return self.state().get("progress") or {}

    def activate_free_items(self):
        """The store activates the second and third weapons and motorbikes without cost."""
        p = self.progress()
        if p.get("weapon3_jihuo") and p.get("moto3_jihuo"):
            return
        if self.enter_tab(TAB_STORE) is None:
            return
        for entry, key in (("Button_Che", "moto3_jihuo"), ("Button_Jineng", "weapon3_jihuo")):
            if self.focus_to(entry, [RIGHT if entry == "Button_Jineng" else LEFT]) and not self.progress().get(key):
                self.press(OK, 30)
                self.bought.append("store:" + key.split("_")[0])

    def choose_weapon(self):
        p = self.progress()
        self.wanted_weapon = 2 if p.get("weapon3_jihuo") else 1 if p.get("weapon2_jihuo") else 0

    def upgrade_choices(self, p):
        f = p.get("formulas") or {}
        w = self.wanted_weapon
        m = 2 if p.get("moto3_jihuo") else 1 if p.get("moto2_jihuo") else 0
        out = []
        if "getHeroJinbiShengji" in f:
            out.append(("hero", f["getHeroJinbiShengji"], TAB_HERO))
        if "getWeaponJinbiShengji" in f:
            out.append(("weapon%d" % (w + 1), f["getWeaponJinbiShengji"][w], TAB_WEAPON))
        if "getSkillJinbiShengji" in f and p.get("skill2_jihuo"):
            out.append(("skill2", f["getSkillJinbiShengji"][1], TAB_SKILL))
        if "getMotoJinbiShengji" in f:
            out.append(("moto%d" % (m + 1), f["getMotoJinbiShengji"][m], TAB_MOTO))
        return [c for c in out if c[1] > 0]

    def buy_one(self, name, tab):
        """One level of `name` on its screen; True when the gold went down."""
        before = self.progress().get("heroJinbi", 0)
        first = self.enter_tab(tab)
        if first is None:
            return False
        if tab == TAB_HERO:
            ok = self.focus_to("Button_Jinbishshengji", [UP])
        elif tab == TAB_SKILL:
            ok = self.focus_to("Button_Jinbishengji", [LEFT])
        else:
            # Weapon and garage: the title selects the item, the button below upgrades it.
            want = int(name[-1])
            button = "Button_Upjinbi" if tab == TAB_WEAPON else "Button_Jinbishnegji"
            ok = self.focus_to("Image_Biaoti", [UP])
            shown = self.shown_item(tab)
            for _ in range(3):
                if shown == want or shown is None:
                    break
                self.press(RIGHT, 6)
                shown = self.shown_item(tab)
            ok = ok and shown == want and self.focus_to(button, [DOWN])
        if not ok:
            return False
        self.press(OK, 20)
        return self.progress().get("heroJinbi", 0) < before

    def shown_item(self, tab):
        """Which weapon (1-3) or motorbike the screen shows, from its title image."""
        titles = {
            TAB_WEAPON: ["huozhiwushi", "bazhenuzhan", "guangzhiwushi"],
            TAB_MOTO: ["huangseshandian", "fenghuoliuxing", "huangjinzhanshen"],
        }[tab]
        w = widgets(self.state()).get("Image_Biaoti") or {}
        image = w.get("image", "")
        for i, t in enumerate(titles):
            if t in image:
                return i + 1
        return None

    def activate_skill(self):
        p = self.progress()
        if p.get("skill2_jihuo"):
            return
        if self.enter_tab(TAB_SKILL) is None:
            return
        if self.focus_to("Button_Shiji", [RIGHT]):
            self.press(OK, 30)
            if self.progress().get("skill2_jihuo"):
                self.bought.append("activate:skill2")

    def spend_gold(self):
        """Free activations first, then one level at a time of the cheapest useful upgrade,
        while the gold lasts."""
        if self.hub().get("guideStage", 3) != 3:
            return
        if not self.shops:
            self.choose_weapon()
            return
        self.activate_free_items()
        self.activate_skill()
        self.choose_weapon()
        refused = set()
        for _ in range(200):
            p = self.progress()
            gold = p.get("heroJinbi", 0)
            choices = [c for c in self.upgrade_choices(p) if c[1] <= gold and c[0] not in refused]
            if not choices:
                return
            name, cost, tab = min(choices, key=lambda c: (c[1], c[0] != "hero"))
            if self.buy_one(name, tab):
                self.bought.append(name)
            else:
                refused.add(name)

    # ---- starting a task --------------------------------------------------------------------
    def start_task(self, target):
        """From the hub, selects task `target` (from 0) on the stage selection and starts it."""
        scene, task = divmod(target, self.per_scene)
        self.hub_ready()
        if self.hub().get("focus") != "Button_Kaishi" or self.hub().get("focusArea") != 1:
            if self.enter_tab(TAB_FIGHT) is None:
                raise Stuck("the stage selection does not take the focus")
        for _ in range(30):
            h = self.hub()
            sel = h.get("selection") or {}
            focus = h.get("focus")
            if sel.get("scene") != scene:
                if not self.focus_to("Image_Biaoti", [UP]):
                    raise Stuck("no scene selector")
                ahead = (scene - sel.get("scene", 0)) % self.scenes  # the arrows wrap round
                self.press(RIGHT if ahead <= self.scenes // 2 else LEFT, 6)
                continue
            if sel.get("task") != task:
                if not (focus or "").startswith("Button_Guanka"):
                    self.focus_to("Image_Biaoti", [UP])
                    self.press(DOWN, 4)  # onto the selected task
                    continue
                self.press(RIGHT if sel.get("task", 0) < task else LEFT, 4)
                continue
            if focus != "Button_Kaishi":
                self.press(DOWN, 4)
                continue
            self.choose_motorbike()
            self.press(OK, 2)
            return self.wait_for(lambda s: s.get("scene") == "FightScene", 120, "the fight to open", every=2)
        raise Stuck("cannot select task %d (selection %s)" % (target, self.hub().get("selection")))

    def choose_motorbike(self):
        """The best activated motorbike, chosen on the stage selection (left of the start)."""
        p = self.progress()
        best = 2 if p.get("moto3_jihuo") else 1 if p.get("moto2_jihuo") else 0
        if p.get("motoType", 0) == best:
            return
        button = "Button_Che%d" % (best + 1)
        if self.focus_to(button, [LEFT], limit=4):
            self.press(OK, 4)
        self.focus_to("Button_Kaishi", [RIGHT], limit=4)

    # ---- the fight --------------------------------------------------------------------------
    def fight(self, retry):
        """Plays the running fight to its end. 'won', or 'lost' (then replays when `retry`); for
        the idle player also 'timeout', with the fight left running."""
        held = None
        weapon_tried = False
        start_frame = self.g.frame
        result = None
        bottles = 0
        frames = 0
        while True:
            s = self.state()
            f = s.get("fight")
            if s.get("scene") != "FightScene" or f is None:
                break
            if self.g.frame - start_frame > FIGHT_LIMIT:
                raise Stuck("the fight of task %d-%d does not end" % (f.get("sceneid"), f.get("taskid")))
            bottles = max(bottles, f.get("bottlesUsed", 0))
            self.weapon = f.get("weapon", 0)
            h = f.get("hero") or {}
            if h.get("hpMax"):
                self.lowest_hp = min(self.lowest_hp, 100 * h.get("hp", 0) // h["hpMax"])
            frames = max(frames, f.get("frameCount", 0))
            if result == "lost" and f.get("frameCount", 0) < 30 and f.get("panel") != "FightFailureLayer":
                break  # the replay has started
            panel = f.get("panel") or ""
            if panel and held is not None:
                self.g.key_up(held)
                held = None
                self.settle(2)  # see what letting go did before answering the panel
                continue
            if panel in ("BonusLayer", "FightFailureLayer", "ChangeWeaponLayer"):
                self.look_at(panel)  # the fight's panels answer keys after their first 0.4 s
            else:
                self.look_at(None)
            if panel == "talk":
                self.press(OK, 6)
                continue
            if panel == "xueping":
                # Letting go of a steering key (Right) as the panel opened moves its focus to
                # Cancel: bring it to the button wanted (use, or cancel for the idle player)
                # before pressing OK.
                want = "btn_zhandou_shiyong" if self.fights else "btn_xueping_cancel"
                if self.bottle_focus(s) != want:
                    self.press(LEFT if self.fights else RIGHT, 3)
                    continue
                self.press(OK, 6)
                continue
            if panel == "BonusLayer":
                result = "won"
                self.stars = max(self.stars, lit_stars(s))
                self.press(OK, 10)
                continue
            if panel == "FightFailureLayer":
                if result != "lost":
                    result = "lost"
                    self.fight_frames += frames
                    if not retry:
                        self.press(RIGHT, 4)  # from replay to quit
                    self.press(OK, 4)
                else:
                    self.settle(4)
                continue
            if panel == "ChangeWeaponLayer":
                self.pick_weapon(f)
                continue
            if panel:  # the store or another panel the remote cannot use here
                self.press(BACK, 6)
                continue
            if not weapon_tried and f.get("weapon", 0) != self.wanted_weapon and not f.get("talking"):
                weapon_tried = True
                self.press(BACK, 6)  # the pause panel, where the weapons are
                continue
            if not self.fights:
                if f.get("frameCount", 0) > IDLE_LIMIT:
                    result = "timeout"
                    break
                self.settle(FIGHT_LOOK)
                continue
            held = self.steer(s, f, held)
            self.settle(FIGHT_LOOK)
        if held is not None:
            self.g.key_up(held)
        if result in ("won", "timeout"):
            self.fight_frames += frames
        self.bottles += bottles
        return result or "left"

    @staticmethod
    def bottle_focus(state):
        """The bottle panel's button under its focus frame."""
        w = widgets(state)
        frame = w.get("img_xueping_focus")
        if not frame:
            return None
        buttons = [n for n in ("btn_zhandou_shiyong", "btn_xueping_cancel") if n in w]
        if not buttons:
            return None
        return min(buttons, key=lambda n: abs(w[n]["x"] - frame["x"]) + abs(w[n]["y"] - frame["y"]))

    def pick_weapon(self, f):
        """In the pause panel: the focus opens on the weapon in use and Right moves along the
        weapons (wrapping from the third to the first); OK takes the focused one."""
        for _ in range((self.wanted_weapon - f.get("weapon", 0)) % 3):
            self.press(RIGHT, 3)
        self.press(OK, 6)

    def steer(self, s, f, held):
        hero = f.get("hero") or {}
        if hero.get("dead"):
            return self.hold(held, None)
        hx, hy = hero.get("x", 0), hero.get("y", 0)
        alive = [e for e in f.get("enemies") or [] if not e.get("dead") and not e.get("entering") and e.get("hp", 0) > 0]
        if not alive:
            return self.hold(held, None)
        # Foes at the very edge of the screen are out of the rider's road; go for the others first.
        onscreen = [e for e in alive if 60 <= e["x"] <= 760] or alive
        e = min(onscreen, key=lambda e: ellipse(e["x"] - hx, e["y"] - hy))
        dx, dy = e["x"] - hx, e["y"] - hy
        # The skill when it is ready and a foe is close: OK presses it.
        skill = widgets(s).get("Button_BigAttack2") or {}
        if skill.get("touch") and ellipse(dx, dy) < 260:
            held = self.hold(held, None)
            self.press(OK, 2)
        if abs(dy) > 8:
            want = UP if dy > 0 else DOWN
        elif abs(dx) > 90:
            want = RIGHT if dx > 0 else LEFT
        elif abs(dx) < 30:
            want = LEFT if dx > 0 else RIGHT  # too close: make room to strike
        else:
            want = None
        return self.hold(held, want)

    def hold(self, held, want):
        """Keeps one direction key down (the rider follows only the first of several)."""
        if held == want:
            return held
        if held is not None:
            self.g.key_up(held)
            self.settle(1)
        if want is not None:
            self.g.key_down(want)
        return want
