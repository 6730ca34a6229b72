"""Layouts of the four upgrade screens and the store, and the art manifest their pictures come from:

- publish/HeroLayerScene.json   hero: level and stats on the left, gold, cost and the two upgrade
                                buttons (stacked) on the right
- publish/JiNengLayerScene.json skill: title and the rider's preview on the left; level, damage,
                                description and the two buttons side by side on the right
- publish/WuqiScene.json        weapon: title with arrows and the preview rider on the left; level,
                                stats, cost and the two buttons on the right
- publish/ChekuScene.json       garage: as the weapon screen, for the motorbikes
- publish/StoreScene.json       store: the two bundles side by side, their description, gold, the
                                confirm button and the back button of the in-fight store
- art/upgrades.json             the frames of publish/ui/ui_upgrades.plist (loaded by these screens)

The hub's tab row covers the top 80 pixels and its settings row the bottom 60, so everything sits
between y 64 and y 396. Every widget is a direct child of "PanelRoot", so its position is also its
screen position once the panel has slid in (the focus frames and highlights are placed by it).
Texts are at least 18 px: the screens are read from a sofa."""

PLIST = "plist"
SHEET = "publish/ui/ui_upgrades.plist"
FONT = "fonts/jianxuezi.fnt"

GOLD = "#FFE060"
LIGHT = "#C8D2E6"
WHITE = "#FFFFFF"

FRAMES_SPEC = [
    # (name, w, h, kind, label, color)
    ("ui_upgrade_card.png", 96, 96, "panel", "", "#141C30E0"),
    ("ui_upgrade_box.png", 64, 64, "panel", "", "#26304CF0"),
    ("ui_upgrade_focus.png", 64, 64, "frame", "", "#4CE8FF"),
    ("ui_upgrade_btn.png", 156, 56, "button", "", "#E68C1E"),
    ("ui_upgrade_btn10.png", 156, 56, "button", "", "#D0502D"),
    ("ui_upgrade_btn_hui.png", 156, 56, "button", "", "#5A6070"),
    ("ui_upgrade_jinbi.png", 34, 34, "icon", "金", "#E0B020"),
    ("ui_upgrade_jiantou1.png", 52, 52, "button", "◀", "#E08A20"),
    ("ui_upgrade_jiantou2.png", 52, 52, "button", "▶", "#E08A20"),
    ("ui_upgrade_renwu.png", 120, 120, "rider", "黄色闪电", None),
    ("ui_upgrade_suo.png", 96, 32, "text", "未激活", "#F07060"),
    ("ui_zhucaidan_renwu_biaoti.png", 240, 48, "text", "主角 · 飞车手", "#FFE080"),
    ("ui_zhucaidan_jineng_diancibo.png", 240, 48, "text", "狂暴电磁波", "#80D0FF"),
    # the three blades' titles, each in its blade's colour: steel grey, ice blue, fire orange
    ("ui_zhucaidan_wuqi_huozhiwushi.png", 240, 48, "text", "精钢战刀", "#C8D4E8"),
    ("ui_zhucaidan_wuqi_bazhenuzhan.png", 240, 48, "text", "寒冰战刀", "#70C8FF"),
    ("ui_zhucaidan_wuqi_guangzhiwushi.png", 240, 48, "text", "烈焰战刀", "#FF9050"),
    ("ui_zhucaidan_cheku_huangseshandian.png", 240, 48, "text", "黄色闪电", "#FFE080"),
    ("ui_zhucaidan_cheku_fenghuoliuxing.png", 240, 48, "text", "烽火流星", "#FF9050"),
    ("ui_zhucaidan_cheku_huangjinzhanshen.png", 240, 48, "text", "黄金战神", "#FFD040"),
    ("ui_shangdian_biaoti.png", 240, 48, "text", "商店", "#FFE080"),
    ("ui_shangdian_ditu.png", 96, 96, "panel", "", "#24304CF0"),
    ("ui_shangdian_guang.png", 64, 64, "frame", "", "#4CE8FF"),
    ("ui_shangdian_che.png", 150, 92, "icon", "摩托礼包", "#E23A1C"),
    ("ui_shangdian_wuqi.png", 150, 92, "icon", "武器礼包", "#D2502D"),
]


def frame(name, w, h, kind, label="", color=None):
    f = {"name": name, "w": w, "h": h, "kind": kind}
    if label:
        f["label"] = label
    if color:
        f["color"] = color
    return f


def widget(type_, name, pos=None, **kw):
    w = {"type": type_, "name": name}
    if pos is not None:
        w["position"] = list(pos)
    w.update(kw)
    return w


def image(name, img, pos, **kw):
    return widget("ImageView", name, pos, image=img, res=PLIST, **kw)


def box(name, img, pos, size, **kw):
    return image(name, img, pos, scale9=True, capInsets=[20, 20, 56, 56] if img.endswith("card.png") or
                 img.endswith("ditu.png") else [18, 18, 28, 28], size=list(size), **kw)


def button(name, tag, img, pos, title="", size=22, **kw):
    b = widget("Button", name, pos, tag=tag, normal=img, pressed=img, disabled="ui_upgrade_btn_hui.png",
               res=PLIST, **kw)
    if title:
        b.update(text=title, fontSize=size, textColor=WHITE)
    return b


def text(name, value, pos, fs=20, color=WHITE, **kw):
    return widget("Text", name, pos, text=value, fontSize=fs, textColor=color, **kw)


def number(name, value, pos, **kw):
    return widget("TextBMFont", name, pos, text=value, font=FONT, **kw)


def focus(name, z=20):
    return image(name, "ui_upgrade_focus.png", (400, 240), scale9=True, capInsets=[18, 18, 28, 28], size=[80, 80],
                 z=z, visible=False)


def scene_file(name, tag, kids):
    root = widget("Panel", "PanelRoot", (0, 0), size=[800, 480], children=kids)
    return {"name": name, "children": [{
        "tag": tag, "name": name + "Root",
        "components": [{"type": "GUIComponent", "widget": root}],
    }]}


def cards():
    # Left: what is upgraded; right: the numbers and the buttons.
    return [
        box("Image_CardLeft", "ui_upgrade_card.png", (222, 230), (384, 326)),
        box("Image_CardRight", "ui_upgrade_card.png", (598, 230), (352, 326)),
    ]


# The gold glint of every upgrade screen and of the store plays at (635, 303): the gold icon sits
# under it, the amounts start just right of their icons (they grow to the right), the row names
# end just left of them.
COIN_X = 635
AMOUNT_X = COIN_X + 22


def gold_row(y=303):
    return [
        text("Label_JinbiName", "金币", (COIN_X - 58, y), fs=20, color=LIGHT, z=2),
        image("Image_Jinbi1", "ui_upgrade_jinbi.png", (COIN_X, y), z=2),
        text("Label_Jinbi1", "0", (AMOUNT_X, y), fs=26, color=GOLD, z=2, anchor=[0, 0.5]),
    ]


def cost_row(label_name, y=252):
    return [
        text("Label_CostName", "升级花费", (COIN_X - 78, y), fs=20, color=LIGHT, z=2),
        image("Image_Jinbi2", "ui_upgrade_jinbi.png", (COIN_X, y), z=2),
        text(label_name, "", (AMOUNT_X, y), fs=24, color=GOLD, z=2, anchor=[0, 0.5]),
    ]


def hero_scene():
    kids = cards() + [
        image("Image_Biaoti", "ui_zhucaidan_renwu_biaoti.png", (222, 362), z=2),
        image("Image_Renwu", "ui_upgrade_renwu.png", (110, 266), z=2),
        text("Label_LvName", "等级", (250, 300), fs=22, color=LIGHT, z=2),
        number("BitmapLabel_Renwulv", "1", (320, 300), z=3),
    ]
    stats = [("生命", "BitmapLabel_Shengming"), ("攻击", "BitmapLabel_Gongji"), ("防御", "BitmapLabel_Fangyu"),
             ("暴击", "BitmapLabel_Baoji"), ("闪避", "BitmapLabel_Shanbi"), ("经验", "BitmapLabel_Jingyan")]
    for i, (label, name) in enumerate(stats):
        col, row = i % 2, i // 2
        x = 70 + col * 180
        y = 190 - row * 38
        kids += [
            text("Label_" + name.split("_")[1] + "Name", label, (x, y), fs=20, color=LIGHT, z=2),
            number(name, "0", (x + 80, y), z=2),
        ]
    kids += [
        text("Label_RenwuTip", "提升等级：生命、攻击、防御全面成长", (222, 82), fs=18, color=LIGHT, z=2),
    ]
    kids += gold_row() + cost_row("Label_Jinbi")
    kids += [
        button("Button_Jinbishshengji", 27, "ui_upgrade_btn.png", (598, 196), title="升一级", z=4),
        button("Button_Shiji", 28, "ui_upgrade_btn10.png", (598, 128), title="连升十级", z=4),
        text("Label_ShijiCost", "", (598, 88), fs=18, color=GOLD, z=2),
        focus("Image_FocusImage"),
    ]
    return scene_file("HeroLayerScene", 10032, kids)


def skill_scene():
    kids = cards() + [
        image("Image_Biaoti", "ui_zhucaidan_jineng_diancibo.png", (222, 362), z=2),
        button("Button_Jiantou1", 14, "ui_upgrade_jiantou1.png", (70, 362), z=3, visible=False),
        button("Button_Jiantou2", 15, "ui_upgrade_jiantou2.png", (374, 362), z=3, visible=False),
        text("Label_LvName", "等级", (500, 362), fs=20, color=LIGHT, z=2),
        text("Label_Lv", "1", (550, 362), fs=24, color=WHITE, z=2),
        text("Label_ShanghaiName", "伤害", (630, 362), fs=20, color=LIGHT, z=2),
        number("BitmapLabel_Shanghai", "0", (700, 362), z=2),
    ] + gold_row() + cost_row("Label_Jinbi") + [
        text("Label_Miaoshu", "", (598, 192), fs=18, color=WHITE, z=7, size=[320, 84], align="left"),
        button("Button_Jinbishengji", 12, "ui_upgrade_btn.png", (512, 118), title="升一级", z=4),
        button("Button_Shiji", 13, "ui_upgrade_btn10.png", (686, 118), title="连升十级", z=4),
        text("Label_ShijiCost", "", (686, 80), fs=18, color=GOLD, z=2),
        focus("Image_FocusImage"),
    ]
    return scene_file("JiNengLayerScene", 10004, kids)


def equipment_scene(name, tag, t):
    """Weapon and garage screens share one arrangement; `t` names their widgets and tags."""
    kids = cards() + [
        image("Image_Biaoti", t["title"], (222, 362), z=2),
        button("Button_Jiantou1", t["prev"], "ui_upgrade_jiantou1.png", (58, 362), z=3),
        button("Button_Jiantou2", t["next"], "ui_upgrade_jiantou2.png", (386, 362), z=3),
        image("Image_Suo", "ui_upgrade_suo.png", (222, 322), z=3, visible=False),
        text("Label_LvName", "等级", (520, 362), fs=20, color=LIGHT, z=2),
        text(t["lv"], "1", (580, 362), fs=24, color=WHITE, z=2),
    ] + gold_row() + cost_row(t["cost"])
    # Stats draw above the scan-bar highlight (local order 6) that sweeps over them. A stat the
    # screen keeps hidden gets no heading.
    for i, (label, stat) in enumerate(t["stats"]):
        x = 520 + i * 96
        hidden = stat in t.get("hidden", [])
        if not hidden:
            kids.append(text("Label_" + stat.split("_")[1] + "Name", label, (x, 218), fs=18, color=LIGHT, z=7))
        kids.append(number(stat, "0", (x, 188), z=7, **({"visible": False} if hidden else {})))
    kids += [
        button(t["one"], t["one_tag"], "ui_upgrade_btn.png", (512, 118), title="升一级", z=4),
        button(t["ten"], t["ten_tag"], "ui_upgrade_btn10.png", (686, 118), title="连升十级", z=4),
        text("Label_ShijiCost", "", (686, 80), fs=18, color=GOLD, z=2),
        focus("Image_FocusShengjiImage"),
    ]
    return scene_file(name, tag, kids)


def wuqi_scene():
    return equipment_scene("WuqiScene", 10003, {
        "title": "ui_zhucaidan_wuqi_huozhiwushi.png", "prev": 18, "next": 20, "lv": "Label_Lv",
        "cost": "Label_Jinbi", "one": "Button_Upjinbi", "one_tag": 22, "ten": "Button_Up10ji", "ten_tag": 23,
        "stats": [("攻击", "BitmapLabel_Gongji"), ("暴击", "BitmapLabel_Baoji"), ("闪避", "BitmapLabel_Shanbi")],
    })


def cheku_scene():
    return equipment_scene("ChekuScene", 10015, {
        "title": "ui_zhucaidan_cheku_huangseshandian.png", "prev": 25, "next": 27, "lv": "Label_lv",
        "cost": "Label_Jinbishengji", "one": "Button_Jinbishnegji", "one_tag": 34, "ten": "Button_UP10",
        "ten_tag": 35,
        "stats": [("防御", "BitmapLabel_Fangyu"), ("机炮", "BitmapLabel_Jipao"), ("炮弹", "BitmapLabel_Paodan")],
        "hidden": ["BitmapLabel_Paodan"],
    })


def store_scene():
    # The two bundles on the left; title, gold and description on the right, where the store's
    # gold sparkle (635, 303) and scan bar (648, 194) play.
    kids = [
        box("Image_Card", "ui_upgrade_card.png", (400, 230), (740, 326)),
        image("Image_Biaoti", "ui_shangdian_biaoti.png", (648, 362), z=2),
        image("Image_Jinbi1Icon", "ui_upgrade_jinbi.png", (COIN_X, 303), z=2),
        text("Label_Jinbi1", "0", (AMOUNT_X, 303), fs=24, color=GOLD, z=2, anchor=[0, 0.5]),
        box("Button_Ditu3", "ui_shangdian_ditu.png", (162, 250), (216, 190), z=1, touch=True, tag=70),
        box("Button_Ditu6", "ui_shangdian_ditu.png", (400, 250), (216, 190), z=1, touch=True, tag=73),
        widget("Button", "Button_Che", (162, 268), tag=30, normal="ui_shangdian_che.png",
               pressed="ui_shangdian_che.png", res=PLIST, z=3),
        text("Label_Che", "摩托礼包", (162, 192), fs=20, color=WHITE, z=3),
        widget("Button", "Button_Jineng", (400, 268), tag=29, normal="ui_shangdian_wuqi.png",
               pressed="ui_shangdian_wuqi.png", res=PLIST, z=3),
        text("Label_Wuqi", "武器礼包", (400, 192), fs=20, color=WHITE, z=3),
        image("Image_Dituguang", "ui_shangdian_guang.png", (162, 250), scale9=True, capInsets=[18, 18, 28, 28],
              size=[232, 206], z=2, visible=False),
        text("Label_Miaoshu", "", (648, 196), fs=18, color=WHITE, z=7, visible=False, size=[228, 110],
             align="left"),
        button("Button_Goumai", 41, "ui_upgrade_btn.png", (648, 104), title="免费激活", z=4),
        button("Button_Fanhui1", 85, "ui_upgrade_btn_hui.png", (281, 104), title="返回战斗", z=4, visible=False,
               touch=False),
    ]
    return scene_file("StoreScene", 10023, kids)


def manifest():
    return {
        "comment": "Made by tools/contentgen/upgrade_layouts.py (do not edit by hand): the pictures of the hero, "
                   "skill, weapon and garage upgrade screens and of the store. publish/ui/ui_upgrades.plist is "
                   "loaded by those screens; the guide cut-out of the hero screen uses "
                   "ui_zhucaidan_btn_jinbishengji.png and the dim sprite ui_bantouming.png from "
                   "publish/ui/ui_zhujiemian.plist (preload.json), the preview bullets come from "
                   "publish/ui/ani_bullet.plist (preload.json).",
        "sheets": [{"sheet": SHEET, "image": "publish/ui/ui_upgrades.png",
                    "frames": [frame(*f) for f in FRAMES_SPEC]}],
    }


def build(dump):
    return {
        "publish/HeroLayerScene.json": dump(hero_scene()),
        "publish/JiNengLayerScene.json": dump(skill_scene()),
        "publish/WuqiScene.json": dump(wuqi_scene()),
        "publish/ChekuScene.json": dump(cheku_scene()),
        "publish/StoreScene.json": dump(store_scene()),
        "art/upgrades.json": dump(manifest()),
    }


if __name__ == "__main__":
    # Standalone: write just these files (contentgen.py writes them with everything else).
    import json
    import os

    assets = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets"))
    for rel, body in sorted(build(lambda o: json.dumps(o, ensure_ascii=False, indent=1) + "\n").items()):
        with open(os.path.join(assets, rel), "w", encoding="utf-8") as f:
            f.write(body)
        print("wrote", rel)
