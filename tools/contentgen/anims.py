"""Skeletal animations of the fight and of the preload lists, as plain data.

Every animation is a dict in the ExportJson layout of docs/content.md plus a "sheet" list of
the frames its sprite sheet must hold (name, w, h, kind, label, colour) for the art manifest.
Timing is at 60 animation frames a second; the game plays many movements at a speed scale
(rider attacks 1.5, skill 2 0.5, boss death 0.25), which the lengths below allow for.
"""

# Skin colours by file suffix: the default bike, bikes r/g, guns p/g. The bikes wear the colours
# their names say: 黄色闪电 yellow, 烽火流星 fiery red, 黄金战神 gold; so do the blades (the default
# one, b, y): 精钢战刀 steel grey, 寒冰战刀 ice blue, 烈焰战刀 fire orange (the art tool draws the
# parts in those looks; these colours say so in the manifest).
SUFFIX_COLOUR = {"": "#FFD800", "r": "#E23A1C", "g": "#C68A16", "p": "#E06030"}
BLADE_COLOUR = {"": "#96A5BE", "b": "#78E6FF", "y": "#FF7820"}


def darker(hexcol, f):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % (int(r * f), int(g * f), int(b * f))


def frame(name, w, h, kind, label="", color=None):
    f = {"name": name, "w": w, "h": h, "kind": kind}
    if label:
        f["label"] = label
    if color:
        f["color"] = color
    return f


def key(frame_no, **kw):
    k = {"frame": frame_no}
    k.update(kw)
    return k


def movement(name, duration, loop=False, frames=None, events=None, blend=0):
    m = {"name": name, "duration": duration, "loop": loop}
    if blend:
        m["blend"] = blend
    m["frames"] = frames or {}
    if events:
        m["events"] = [{"frame": f, "name": n, "bone": b} for (f, n, b) in events]
    return m


def armature(name, size, bones, movements, sheet, anchor=None):
    a = {"name": name, "contentSize": list(size)}
    if anchor:
        a["anchor"] = list(anchor)
    a["textures"] = [name + "0.plist"]
    a["bones"] = bones
    a["movements"] = movements
    a["sheet"] = sheet
    return a


def bone(name, displays, x=0, y=0, parent=None, z=0, rotation=0, display=0, **extra):
    b = {"name": name}
    if parent:
        b["parent"] = parent
    b["x"], b["y"] = x, y
    if rotation:
        b["rotation"] = rotation
    b["z"] = z
    b["displays"] = displays
    b["display"] = display
    b.update(extra)
    return b


# ---------------------------------------------------------------------------------------------
# The rider: "baoli". Bones moto_1 .. moto_14 carry the bike and blade parts the skins replace
# ("vantor_moto_" + image number + suffix); the file's own look is the first blade and bike.
# Parts hang from moto_3 (bike and rider), so a lean or a bob moves the whole rider.

RIDER_PARTS = [
    # bone, image, x, y (relative to moto_3), w, h, z, rotation, what
    ("moto_1", 1, -47, -18, 28, 28, 2, 0, "rear wheel"),
    ("moto_2", 2, 47, -18, 28, 28, 2, 0, "front wheel"),
    ("moto_4", 5, -18, 8, 26, 12, 2, 0, "seat"),
    ("moto_5", 5, 10, 6, 26, 12, 2, 0, "tank"),
    ("moto_6", 6, 54, 14, 14, 14, 2, 0, "headlight"),
    ("moto_7", 7, -56, -10, 26, 10, 0, 0, "exhaust"),
    ("moto_8", 8, 47, 0, 30, 8, 2, 0, "fender"),
    ("moto_9", 9, 38, 26, 22, 8, 2, 0, "handlebar"),
    ("moto_12", 32, 8, 38, 16, 12, 3, 0, "shoulder"),
    ("moto_13", 32, -2, 34, 16, 12, 3, 0, "arm"),
]
BLADE_IMAGES = [20, 21, 22, 23]
BLADE_POSE = dict(x=34, y=36, rotation=-40)
DAO_IMAGES = [20, 21, 22, 23, 32]
MOTO_IMAGES = [1, 2, 3, 5, 6, 7, 8, 9]
GUN_IMAGES = [10, 11]


def skin_frame_size(image):
    if image == 3:
        return 130, 100, "rider"
    if image in BLADE_IMAGES:
        return 60, 12, "icon"
    for b, img, x, y, w, h, z, r, what in RIDER_PARTS:
        if img == image:
            return w, h, "icon"
    if image == 10:
        return 36, 20, "icon"
    if image == 11:
        return 50, 10, "icon"
    return 24, 24, "icon"


def skin_frames(images, suffixes, colours=SUFFIX_COLOUR):
    out = []
    for s in suffixes:
        for i in images:
            w, h, kind = skin_frame_size(i)
            col = colours[s]
            if i in (1, 2):
                col = darker(col, 0.45)  # wheels stay dark so the bike reads
            # the art tool draws each part after its image number and suffix: no label
            out.append(frame("vantor_moto_%d%s.png" % (i, s), w, h, kind, "", col))
    return out


def baoli():
    bones = [bone("moto_3", [{"frame": "vantor_moto_3.png"}], x=0, y=44, z=1)]
    for name, img, x, y, w, h, z, r, what in RIDER_PARTS:
        bones.append(bone(name, ["vantor_moto_%d.png" % img], x=x, y=y, parent="moto_3", z=z, rotation=r))
    # The gun parts belong to the separate gun animation; the rider keeps the bones so that
    # every skin-table bone number exists here too, with empty slots.
    bones.append(bone("moto_10", [""], x=-20, y=26, parent="moto_3", z=2))
    bones.append(bone("moto_11", [""], x=-30, y=30, parent="moto_3", z=2))
    bones.append(bone("moto_14", ["vantor_moto_%d.png" % i for i in BLADE_IMAGES], parent="moto_3", z=4,
                      **BLADE_POSE))
    # The slash shows on the striking frame so that every strike is visible.
    bones.append(bone("slash", ["", "baoli_slash.png", "baoli_bat.png", "baoli_wave.png"], x=78, y=20,
                      parent="moto_3", z=5))

    bx, by, br = BLADE_POSE["x"], BLADE_POSE["y"], BLADE_POSE["rotation"]

    def strike(name, event, up):
        # wind up, strike on frame 18, follow through; 45 frames = 0.5 s at the game's 1.5
        wind, hit = (br - 50, br + 70) if up else (br + 40, br + 110)
        return movement(name, 45, frames={
            "moto_3": [key(0, y=44), key(10, y=46, rotation=-6), key(18, y=44, rotation=6, tween="sineOut"),
                       key(44, y=44, rotation=0)],
            "moto_14": [key(0, x=bx, y=by, rotation=br), key(10, x=bx - 8, y=by + 8, rotation=wind, tween="quadIn"),
                        key(18, x=bx + 16, y=by + (6 if up else -10), rotation=hit, tween="sineOut"),
                        key(30, x=bx + 8, y=by, rotation=hit - 20), key(44, x=bx, y=by, rotation=br)],
            "slash": [key(0, display=0, tween="none"), key(17, display=1, scale=0.6, opacity=255, y=(30 if up else 6)),
                      key(26, display=1, scale=1.2, opacity=0), key(27, display=0, scale=1, opacity=255)],
        }, events=[(18, event, "moto_14")], blend=2)

    movements = [
        movement("walk", 24, loop=True, frames={
            "moto_3": [key(0, y=44), key(6, y=46, tween="sineInOut"), key(12, y=44, tween="sineInOut"),
                       key(18, y=46, tween="sineInOut"), key(24, y=44)],
            "moto_14": [key(0, rotation=br), key(12, rotation=br - 6, tween="sineInOut"), key(24, rotation=br)],
            "slash": [key(0, display=0, tween="none")],
        }),
        strike("attack_1", "attack-1", True),
        strike("attack_2", "attack-2", False),
        # gun pose: the rider ducks behind the bike before the gun opens fire
        movement("attack_3", 40, frames={
            "moto_3": [key(0, y=44), key(10, y=40, rotation=-4), key(30, y=40, rotation=-4), key(39, y=44)],
            "slash": [key(0, display=0, tween="none")],
        }),
        # skill 1: a spinning bat dart thrown forward; every enemy is struck on frame 24
        movement("skill_1", 50, frames={
            "moto_3": [key(0, y=44), key(12, y=48, rotation=-8), key(24, y=44, rotation=8), key(49, y=44)],
            "moto_14": [key(0, rotation=br), key(12, rotation=br - 80), key(24, rotation=br + 280), key(49, rotation=br)],
            "slash": [key(0, display=0, tween="none"), key(16, display=2, x=78, scale=0.8),
                      key(32, display=2, x=360, scale=1.4, rotation=720), key(33, display=0, x=78, scale=1, rotation=0)],
        }, events=[(24, "skill-1", "slash")], blend=2),
        # skill 2: three electric waves across the lane (played at speed 0.5: 1.6 s)
        movement("skill_2", 48, frames={
            "moto_3": [key(0, y=44), key(6, y=50), key(12, y=44), key(18, y=50), key(24, y=44), key(30, y=50),
                       key(36, y=44), key(47, y=44)],
            "slash": [key(0, display=0, tween="none"), key(10, display=3, x=90, scale=0.8, opacity=255),
                      key(16, x=200, scale=1.6, opacity=120), key(22, x=90, scale=0.8, opacity=255),
                      key(28, x=200, scale=1.6, opacity=120), key(34, x=90, scale=0.8, opacity=255),
                      key(40, x=200, scale=1.6, opacity=120), key(41, display=0, x=78, scale=1, opacity=255)],
        }, events=[(12, "skill-2-1", "slash"), (24, "skill-2-2", "slash"), (36, "skill-2-3", "slash")], blend=2),
        # skill 3: the transformation; its start strikes every enemy, its end shows the aura
        movement("skill_3", 60, frames={
            "moto_3": [key(0, y=44, scale=1), key(20, y=60, scale=1.25, tween="backOut"), key(40, y=60, scale=1.25),
                       key(59, y=44, scale=1)],
            "moto_14": [key(0, rotation=br), key(20, rotation=br - 90), key(40, rotation=br + 270), key(59, rotation=br)],
            "slash": [key(0, display=0, tween="none"), key(20, display=3, x=0, y=30, scale=2.0, opacity=200),
                      key(40, display=3, scale=3.0, opacity=0), key(41, display=0, x=78, y=20, scale=1, opacity=255)],
        }),
        movement("beaten", 24, frames={
            "moto_3": [key(0, x=0, rotation=0), key(4, x=-8, rotation=-12, tween="quadOut"), key(10, x=4, rotation=6),
                       key(16, x=-3, rotation=-3), key(23, x=0, rotation=0)],
            "slash": [key(0, display=0, tween="none")],
        }),
    ]
    sheet = skin_frames(DAO_IMAGES, ["", "b", "y"], BLADE_COLOUR) + skin_frames(MOTO_IMAGES, ["", "r", "g"])
    sheet += [frame("baoli_slash.png", 90, 70, "effect", "", "#FFB030"),
              frame("baoli_bat.png", 48, 32, "effect", "", "#8060FF"),
              frame("baoli_wave.png", 120, 80, "effect", "", "#60E0FF")]
    return armature("baoli", (100, 110), bones, movements, sheet)


def baolie_dc():
    bones = [bone("moto_10", ["vantor_moto_10.png"], x=-10, y=15, z=1),
             bone("moto_11", ["vantor_moto_11.png"], x=22, y=15, z=0),
             bone("flash", ["", "baolie_dc_flash.png"], x=54, y=15, z=2)]
    movements = [
        movement("moto_walk", 30, loop=True, frames={
            "moto_10": [key(0, y=15), key(15, y=17, tween="sineInOut"), key(30, y=15)],
            "moto_11": [key(0, y=15), key(15, y=17, tween="sineInOut"), key(30, y=15)],
            "flash": [key(0, display=0, tween="none")]}),
        movement("moto_attack", 8, loop=True, frames={
            "moto_11": [key(0, x=18), key(4, x=22), key(8, x=18)],
            "flash": [key(0, display=1, tween="none", scale=1.0), key(3, display=1, scale=0.6),
                      key(4, display=0, tween="none"), key(8, display=1)]}),
    ]
    sheet = [frame("vantor_moto_10.png", 36, 20, "icon", "", "#5A6478"),
             frame("vantor_moto_11.png", 50, 10, "icon", "", "#5A6478")]
    sheet += skin_frames(GUN_IMAGES, ["p", "g"])
    sheet.append(frame("baolie_dc_flash.png", 28, 20, "effect", "", "#FFE060"))
    return armature("baolie_dc", (80, 30), bones, movements, sheet)


# ---------------------------------------------------------------------------------------------
# Effects.

def simple_effect(name, size, parts, movements, anchor=None):
    """parts: (bone, [displays], x, y, z); frames listed in the sheet from `sheet` entries."""
    bones = [bone(b, d, x=x, y=y, z=z) for (b, d, x, y, z) in parts]
    return bones


def blasts():
    kinds = [("blast_big", 110, "爆", "#FF8020", 30), ("blast_small", 70, "爆", "#FFB040", 24),
             ("blast_hurt", 64, "伤", "#FFD040", 18), ("blast_penxue", 56, "血", "#E02020", 18)]
    bones = [bone("blast", ["%s.png" % k[0] for k in kinds], x=0, y=0, display=-1)]
    movements = []
    for i, (n, size, label, col, length) in enumerate(kinds):
        movements.append(movement(n, length, frames={"blast": [
            key(0, display=i, scale=0.3, opacity=255, tween="quadOut"), key(length // 2, scale=1.2, opacity=230),
            key(length - 1, scale=1.6, opacity=0)]}))
    sheet = [frame("%s.png" % n, s, s, "effect", "", c) for (n, s, l, c, _) in kinds]
    return armature("blasts", (80, 80), bones, movements, sheet, anchor=(0.5, 0.5))


def pulse(name, bone_name, frame_name, size, label, col, length=40, loop=True, kind="effect", anchor=(0.5, 0.5),
          lo=0.85, hi=1.15, fade_out=False, movements_names=None):
    bones = [bone(bone_name, [frame_name])]
    names = movements_names or [name]
    moves = []
    for n in names:
        if fade_out:
            frames = [key(0, scale=0.3, opacity=255, tween="backOut"), key(length // 3, scale=1.1),
                      key(length * 2 // 3, scale=1.0, opacity=255), key(length - 1, scale=1.0, opacity=0)]
        else:
            frames = [key(0, scale=lo, opacity=200), key(length // 2, scale=hi, opacity=255, tween="sineInOut"),
                      key(length, scale=lo, opacity=200)]
        moves.append(movement(n, length, loop=loop, frames={bone_name: frames}))
    sheet = [frame(frame_name, size[0], size[1], kind, label, col)]
    return armature(name, size, bones, moves, sheet, anchor=anchor)


def baolie():
    return pulse("baolie", "aura", "baolie_aura.png", (80, 100), "", "#FF9020", length=30,
                 anchor=(0.5, 0.0), lo=0.92, hi=1.08)


def skilled_3_1():
    bones = [bone("bolt", ["skilled_3_1_bolt.png"], x=0, y=80), bone("spark", ["skilled_3_1_spark.png"], x=0, y=10)]
    bolt = lambda n: movement(n, 40, frames={
        "bolt": [key(0, scaleX=0.4, scaleY=0.2, opacity=255, tween="quadOut"), key(8, scaleX=1.0, scaleY=1.0),
                 key(14, opacity=120), key(20, opacity=255), key(39, opacity=0)],
        "spark": [key(0, scale=0.2), key(10, scale=1.2), key(39, scale=1.6, opacity=0)]})
    sheet = [frame("skilled_3_1_bolt.png", 60, 160, "effect", "", "#FFF060"),
             frame("skilled_3_1_spark.png", 80, 40, "effect", "", "#FFD040")]
    return armature("skilled_3_1", (80, 160), bones, [bolt("skille_3_1"), bolt("attack-5-1")], sheet)


def skille_1_1():
    return pulse("skille_1_1", "hit", "skille_1_1_hit.png", (64, 64), "", "#A070FF", length=30, loop=False,
                 fade_out=True)


def fadazhao():
    texts = [("fdz_bianfubiao", "蝙蝠镖"), ("fdz_kuangbao", "狂暴电磁波"), ("fdz_leitingzhinu", "雷霆之怒")]
    bones = [bone("banner", ["fadazhao_banner.png"], z=0),
             bone("title", ["%s.png" % n for n, _ in texts], z=1)]
    moves = []
    for i, (n, _) in enumerate(texts):
        moves.append(movement(n, 42, frames={
            "banner": [key(0, x=-400, scaleY=0.2, opacity=0, tween="quadOut"), key(10, x=0, scaleY=1, opacity=230),
                       key(32, x=0, opacity=230), key(41, x=400, opacity=0)],
            "title": [key(0, display=i, scale=3.0, opacity=0, tween="backOut"), key(12, scale=1.0, opacity=255),
                      key(32, scale=1.0, opacity=255), key(41, scale=1.4, opacity=0)]}))
    sheet = [frame("fadazhao_banner.png", 420, 110, "panel", "", "#10204080")]
    sheet += [frame("%s.png" % n, 300, 70, "text", t, "#FFE060") for n, t in texts]
    return armature("fadazhao", (420, 160), bones, moves, sheet, anchor=(0.5, 0.5))


def ui_shoushang():
    # a red border round the screen, fading out (played at speed 0.2: 1 s)
    bones = [bone("flash", ["ui_shoushang_red.png"], scale=4.0)]
    moves = [movement("ui_shoushang", 12, frames={"flash": [key(0, scale=4.0, opacity=255), key(11, scale=4.0, opacity=0)]})]
    sheet = [frame("ui_shoushang_red.png", 200, 120, "effect", "", "#E02020")]
    return armature("ui_shoushang", (800, 480), bones, moves, sheet, anchor=(0.5, 0.5))


def ui_jinggao():
    bones = [bone("bg", ["ui_jinggao_bg.png"]), bone("text", ["ui_jinggao_text.png"], z=1)]
    blink = []
    for k in range(4):
        blink += [key(k * 30, opacity=255), key(k * 30 + 15, opacity=60)]
    blink.append(key(119, opacity=0))
    moves = [movement("ui_Jinggao", 120, frames={
        "bg": [key(0, scaleX=0.1, tween="backOut"), key(12, scaleX=1.0)] ,
        "text": blink})]
    sheet = [frame("ui_jinggao_bg.png", 420, 90, "panel", "", "#A01010C0"),
             frame("ui_jinggao_text.png", 360, 64, "text", "警告！强敌来袭", "#FFE040")]
    return armature("ui_Jinggao", (420, 90), bones, moves, sheet, anchor=(0.5, 0.5))


def missile():
    # the art faces right; the game flips it with scale -0.5 so that it flies to the left
    bones = [bone("body", ["missile_body.png"], z=1), bone("flame", ["missile_flame.png"], x=-70, z=0)]
    moves = [movement("fly", 12, loop=True, frames={"flame": [key(0, scaleX=1.0), key(6, scaleX=1.4), key(12, scaleX=1.0)]})]
    sheet = [frame("missile_body.png", 140, 40, "bullet", "", "#D0D0E0"),
             frame("missile_flame.png", 40, 30, "effect", "", "#FF8020")]
    return armature("missile", (160, 60), bones, moves, sheet, anchor=(0.5, 0.5))


def poison_lvye():
    return pulse("poison_lvye", "cloud", "poison_lvye_cloud.png", (180, 140), "", "#60D040", length=30)


def ani_penwu():
    bones = [bone("spray", ["ani_penwu_spray.png"], x=0, y=45)]
    moves = [movement("ani_penwu", 60, frames={"spray": [
        key(0, scaleX=0.1, scaleY=0.5, opacity=255, tween="quadOut"), key(15, scaleX=1.0, scaleY=1.0),
        key(45, scaleX=1.05, scaleY=1.1, opacity=230), key(59, scaleX=1.1, scaleY=1.2, opacity=0)]})]
    sheet = [frame("ani_penwu_spray.png", 220, 80, "effect", "", "#C8E040")]
    return armature("ani_penwu", (220, 90), bones, moves, sheet)


# ---------------------------------------------------------------------------------------------
# Enemies and bosses. One body figure, a weapon that swings on the striking frames, a burst bone.

ENEMY_MOVES = ["walk", "attack_1", "attack_2", "skill_1", "skill_2", "beaten", "dead"]


def fighter(name, size, kind, label, col, weapon_label, weapon_pos, events, lengths=None, weapon_size=(40, 14)):
    """events: movement -> [(frame, name)]; every striking movement swings the weapon on its events."""
    w, h = size
    lengths = dict({"walk": 30, "attack_1": 45, "attack_2": 45, "skill_1": 60, "skill_2": 60,
                    "beaten": 20, "dead": 40}, **(lengths or {}))
    body_y = h / 2
    wx, wy = weapon_pos
    bones = [bone("body", ["%s_body.png" % name], x=0, y=body_y, z=1),
             bone("weapon", ["%s_weapon.png" % name], x=wx, y=wy, parent="body", z=2, rotation=-30),
             bone("fx", ["", "%s_fx.png" % name], x=wx - 20, y=wy, parent="body", z=3)]
    moves = []
    for m in ENEMY_MOVES:
        n = lengths[m]
        evs = events.get(m, [])
        if m == "walk":
            fr = {"body": [key(0, y=body_y), key(n // 2, y=body_y + 4, tween="sineInOut"), key(n, y=body_y)],
                  "weapon": [key(0, rotation=-30), key(n // 2, rotation=-20, tween="sineInOut"), key(n, rotation=-30)],
                  "fx": [key(0, display=0, tween="none")]}
        elif m == "beaten":
            fr = {"body": [key(0, x=0, rotation=0, y=body_y), key(4, x=8, rotation=10, tween="quadOut"),
                           key(12, x=3, rotation=4), key(n - 1, x=0, rotation=0)],
                  "fx": [key(0, display=0, tween="none")]}
        elif m == "dead":
            fr = {"body": [key(0, x=0, y=body_y, rotation=0, opacity=255), key(n // 2, x=12, y=body_y * 0.6,
                           rotation=60, tween="quadIn"), key(n - 1, x=20, y=w * 0.3, rotation=85, opacity=200)],
                  "fx": [key(0, display=0, tween="none")]}
        else:
            # wind up, then a strike on each event frame
            strikes = [f for f, _ in evs] or [n // 2]
            wk = [key(0, rotation=-30)]
            fk = [key(0, display=0, tween="none")]
            bk = [key(0, x=0, y=body_y)]
            for s in strikes:
                a = max(s - 6, wk[-1]["frame"] + 1)
                wk += [key(a, rotation=-90, tween="quadIn"), key(s, rotation=40, tween="sineOut")]
                fk += [key(max(s - 1, fk[-1]["frame"] + 1), display=1, scale=0.6, opacity=255),
                       key(min(s + 6, n - 2), display=1, scale=1.3, opacity=0),
                       key(min(s + 7, n - 1), display=0, scale=1.0, opacity=255, tween="none")]
                bk += [key(a, x=4), key(s, x=-8, tween="sineOut")]
            last = max(k["frame"] for k in wk + fk + bk)
            end = max(n - 1, last)
            wk.append(key(end, rotation=-30))
            bk.append(key(end, x=0))
            fr = {"body": bk, "weapon": wk, "fx": fk}
        # a loop ends with a key at frame n equal to frame 0, so it is n frames long
        last_key = max(k["frame"] for v in fr.values() for k in v)
        moves.append(movement(m, n if m == "walk" else max(n, last_key + 1),
                              loop=(m == "walk"), frames=fr,
                              events=[(f, e, "weapon") for f, e in evs], blend=(0 if m == "walk" else 2)))
    # the body carries no name: names over enemies are the game's labels, never part of the art
    sheet = [frame("%s_body.png" % name, w, h, kind, "", col),
             frame("%s_weapon.png" % name, weapon_size[0], weapon_size[1], "icon", weapon_label, "#B0B0C0"),
             frame("%s_fx.png" % name, 60, 48, "effect", "", "#FFB040")]
    return armature(name, size, bones, moves, sheet)


def enemies():
    walker = {"attack_1": [(20, "attack_1")], "attack_2": [(20, "attack_2")]}
    out = [
        fighter("xiaoguai1", (60, 100), "enemy", "混混", "#D23C32", "棍", (-24, 6), walker),
        fighter("xiaoguai2", (64, 104), "enemy", "打手", "#B43C28", "铁棍", (-26, 6), walker, weapon_size=(50, 12)),
        fighter("xiaoguai3", (60, 100), "enemy", "刀手", "#E05050", "刀", (-24, 8), walker),
        # the hovering gunner: its gun sits high, where its shots start (170 above its feet)
        fighter("xiaoguai4", (120, 180), "enemy", "机枪手", "#C83250", "机枪", (-40, 75),
                {"attack_1": [(6, "attack_1")], "attack_2": [(20, "attack_2")]},
                lengths={"attack_1": 60, "attack_2": 45}, weapon_size=(56, 18)),
        fighter("xiaoguai5", (72, 110), "enemy", "壮汉", "#A02828", "链锤", (-30, 4), walker, weapon_size=(44, 20)),
        fighter("xiaoguai6", (56, 90), "enemy", "喽啰", "#E07060", "拳", (-20, 4), {}),
        fighter("Scarecrow", (100, 130), "boss", "稻草人", "#8232BE", "镰刀", (-40, 10),
                {"attack_1": [(20, "attack_1")], "attack_2": [(25, "attack_2")]},
                lengths={"attack_1": 50, "attack_2": 50}, weapon_size=(60, 16)),
        # two_face serves two bosses (52 and 56): both kinds' events are on the same movements
        fighter("two_face", (150, 160), "boss", "双面人", "#6A2AA8", "火炮", (-55, 10),
                {"attack_1": [(5, "attack-1-begin"), (20, "attack-1-1"), (35, "attack-1-2"), (50, "attack-1-3"),
                              (65, "attack-1-4")],
                 "skill_1": [(10 + 12 * i, "skill-1-%d" % (i + 1)) for i in range(8)]},
                lengths={"attack_1": 90, "skill_1": 110}, weapon_size=(64, 22)),
        fighter("clown", (110, 150), "boss", "小丑", "#9A3AC8", "喷筒", (-45, 10),
                {"attack_1": [(20, "attack_1")], "attack_2": [(20, "attack-2")]}, weapon_size=(50, 18)),
        fighter("poison_lvy", (120, 150), "boss", "毒藤女", "#7A3AB0", "藤鞭", (-50, 20),
                {"attack_1": [(10, "attack-1-1"), (25, "attack-1-2"), (40, "attack-1-3")], "skill_1": [(25, "skill-1")]},
                lengths={"attack_1": 70}, weapon_size=(60, 12)),
        fighter("clownl", (130, 160), "boss", "小丑首领", "#8A2A98", "机枪", (-50, 15),
                {"attack_1": [(10, "attack-1-1")], "skill_1": [(10, "skill-1-1"), (50, "skill-1-2")]},
                lengths={"attack_1": 80, "skill_1": 80}, weapon_size=(56, 18)),
    ]
    return out


# ---------------------------------------------------------------------------------------------
# Menu animations of the preload lists: small but complete, with the movement names the menus play.

def ui_star():
    # frames drawn by art/panels.json (the card-flip reward's stars)
    bones = [bone("glow", ["ui_star_glow.png"], z=0), bone("star", ["ui_star_fly.png"], z=1)]
    moves = [movement("ui_star", 30, frames={
        "star": [key(0, y=120, scale=2.5, opacity=0, tween="quadIn"), key(20, y=0, scale=1.0, opacity=255),
                 key(24, scale=1.3), key(29, scale=1.0)],
        "glow": [key(0, scale=0.2, opacity=0), key(20, scale=0.4, opacity=0), key(24, scale=1.5, opacity=255),
                 key(29, scale=2.0, opacity=0)]})]
    return armature("ui_star", (60, 60), bones, moves, [], anchor=(0.5, 0.5))


def ani_guangxiao():
    # Frames drawn by art/panels.json from their sources; one highlight per kind of ButtonAni. They
    # read as decorations, never as a second focus mark: a soft streak of light sweeps across the
    # buttons and titles now and then, a glint twinkles on the gold icon, a band of light sweeps
    # behind the stats of the upgrade screens (their texts are drawn above it), the arrows nudge.
    bones = [bone("shine", ["", "ani_guangxiao_shine.png"], z=1), bone("arrow", ["", "ani_guangxiao_arrow.png"], z=2),
             bone("bar", ["", "ani_guangxiao_bar.png"], z=0), bone("glint", ["", "ani_guangxiao_glint.png"], z=3)]
    hide = lambda *names: {n: [key(0, display=0, tween="none")] for n in names}

    def sweep(half, length, scale_y=1.0):
        # in from the left edge, across, out at the right edge, then a rest
        return [key(0, display=1, x=-half, opacity=0, scaleY=scale_y), key(8, x=-half * 0.6, opacity=210),
                key(28, x=half * 0.6, opacity=210), key(36, x=half, opacity=0), key(length, x=half, opacity=0)]

    moves = []
    for n, half in (("ani_btn_up", 66), ("ani_btn_up10", 66), ("ani_btn_gamestart", 70)):
        fr = {"shine": sweep(half, 110)}
        fr.update(hide("arrow", "bar", "glint"))
        moves.append(movement(n, 110, loop=True, frames=fr))
    fr = {"shine": sweep(104, 150, 0.8)}
    fr.update(hide("arrow", "bar", "glint"))
    moves.append(movement("ani_biaoti", 150, loop=True, frames=fr))
    fr = {"glint": [key(0, display=1, x=10, y=8, scale=0.2, opacity=0, rotation=0),
                    key(10, scale=1.0, opacity=255, rotation=45, tween="sineOut"),
                    key(22, scale=0.2, opacity=0, rotation=90), key(100, scale=0.2, opacity=0, rotation=90)]}
    fr.update(hide("shine", "arrow", "bar"))
    moves.append(movement("ani_jinbi", 100, loop=True, frames=fr))
    # The arrow picture points right: the left arrow's highlight is mirrored on every key frame
    # (a key without the flip would tween it back), and each nudges outwards.
    for n, sx in (("ani_jiantou", -1), ("ani_jiantou_r", 1)):
        fr = {"arrow": [key(0, display=1, x=0, scaleX=sx), key(20, x=12 * sx, scaleX=sx, tween="sineInOut"),
                        key(40, x=0, scaleX=sx)]}
        fr.update(hide("shine", "bar", "glint"))
        moves.append(movement(n, 40, loop=True, frames=fr))
    fr = {"bar": [key(0, display=1, x=-100, opacity=0), key(15, x=-60, opacity=170), key(55, x=60, opacity=170),
                  key(70, x=100, opacity=0), key(130, x=100, opacity=0)]}
    fr.update(hide("shine", "arrow", "glint"))
    moves.append(movement("ani_saomiaotiao", 130, loop=True, frames=fr))
    return armature("ani_guangxiao", (120, 60), bones, moves, [], anchor=(0.5, 0.5))


def menu_anims():
    out = [
        ui_star(),
        ani_guangxiao(),
        pulse("ui_ani_btnfx", "glow", "ui_ani_btnfx_glow.png", (120, 60), "", "#FFF0A0", length=40),
        pulse("ani_duigou", "tick", "ani_duigou_tick.png", (64, 64), "", "#40E060", length=30, loop=False,
              fade_out=True, movements_names=["duigou"]),
        pulse("beginner", "hand", "beginner_hand.png", (56, 56), "", "#FFD080", length=40,
              movements_names=["clicks"]),
        pulse("ui_caozuochenggong", "text", "ui_caozuochenggong_text.png", (320, 80), "操作成功", "#FFE040",
              length=60, loop=False, fade_out=True, kind="text"),
        pulse("ui_guangdian", "spot", "ui_guangdian_spot.png", (40, 40), "", "#FFFFC0", length=40),
        pulse("ui_zhucaidan_biaoti", "glow", "ui_zhucaidan_biaoti_glow.png", (140, 70), "", "#FFB040", length=40,
              movements_names=["ui_ani_huoyan", "ui_ani_zhandou", "ui_ani_renwu", "ui_ani_jineng", "ui_ani_wuqi",
                               "ui_ani_cheku", "ui_ani_shop"]),
    ]
    # the start screen's title: drops in once, then its wheel turns
    title = armature("ui_Biaotichuzi", (520, 200), [
        bone("wheel", ["ui_biaotichuzi_wheel.png"], x=0, y=0, z=0),
        bone("title", ["ui_biaotichuzi_title.png"], x=0, y=10, z=1)], [
        movement("ui_biaotichuzi", 60, frames={
            "title": [key(0, y=300, opacity=0, scale=2.0, tween="backOut"), key(30, y=10, opacity=255, scale=1.0),
                      key(59, y=10)],
            "wheel": [key(0, opacity=0), key(30, opacity=0), key(59, opacity=255)]}),
        movement("ui_biaotiluntai", 60, loop=True, frames={
            "wheel": [key(0, rotation=0, opacity=255), key(60, rotation=360)],
            "title": [key(0, y=10), key(30, y=14, tween="sineInOut"), key(60, y=10)]})],
        [frame("ui_biaotichuzi_title.png", 480, 110, "text", "QUORVEX 飞车格斗", "#FFE080"),
         frame("ui_biaotichuzi_wheel.png", 160, 160, "icon", "", "#303040")], anchor=(0.5, 0.5))
    out.append(title)
    return out


def all_animations():
    return [baoli(), baolie(), baolie_dc(), skilled_3_1(), skille_1_1(), blasts(), fadazhao(), ui_shoushang(),
            ui_jinggao(), missile(), poison_lvye(), ani_penwu()] + enemies() + menu_anims()
