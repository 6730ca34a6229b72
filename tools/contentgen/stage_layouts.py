"""Layouts of the stage selection and the three reward pop-ups of the hub, and the art manifest
their pictures come from:

- publish/MapScene.json    stage selection (scene title with arrows, six task buttons, the task
                           marker, three motorbike buttons, the start button, the focus frame)
- publish/KapaiScene.json  card flip (four cards, the turned card's face and prize)
- publish/layer_denglu.json  seven-day login reward
- publish/layer_gonggao.json bulletin board (free second motorbike, store link)
- art/stage.json           the frames of publish/ui/ui_stage.plist and the image files above

All on the 800 x 480 screen. The hub's tab row covers the top 80 pixels and its settings row the
bottom 60, so the stage selection keeps between them. Widgets whose position the code reads sit
directly under the root panel, so a widget's position is also its screen position."""

PLIST = "plist"
SHEET = "publish/ui/ui_stage.plist"

SCENE_NAMES = ["城郊公路", "旧港码头", "马戏团废墟", "毒藤植物园", "霓虹游乐场", "军火大厦"]
SCENE_NUMBERS = ["一", "二", "三", "四", "五", "六"]

# Task buttons: x of task 0..5 and the common y; tags as the screen's touch handler expects.
TASK_X = [150, 250, 350, 450, 550, 650]
TASK_Y = 232
TASK_TAGS = [34, 36, 38, 40, 57, 42]
MOTO_X = [110, 230, 350]
MOTO_Y = 118
# "已装备" sits above the chosen motorbike button, between its picture and the task labels (the
# stage selection keeps this offset from the button).
EQUIPPED_DY = 45
# The motorbike buttons as laid out: the first is always there, the others wait for activation
# (the screen swaps in "ui_zhucaidan_zhandou_che2a.png" / "...che3a.png").
MOTO_FRAMES = ["ui_zhucaidan_che1.png", "ui_zhucaidan_che_suo.png", "ui_zhucaidan_che_suo.png"]
# The garage's names, the ones its title pictures carry; each bike is drawn in the colour its
# name says (the art tool draws a rider picture whose label names a bike in that bike's look).
MOTO_NAMES = ["黄色闪电", "烽火流星", "黄金战神"]
CARD_X = [175, 325, 475, 625]
CARD_Y = 255


def frame(name, w, h, kind, label="", color=None):
    f = {"name": name, "w": w, "h": h, "kind": kind}
    if label:
        f["label"] = label
    if color:
        f["color"] = color
    return f


def image_file(path, w, h, kind, label="", color=None):
    f = {"path": path, "w": w, "h": h, "kind": kind}
    if label:
        f["label"] = label
    if color:
        f["color"] = color
    return f


FRAMES = [
    # stage selection (the pictures' names stay clear of the other pictures' words, so each is
    # drawn as what it is)
    frame("ui_zhucaidan_zhandou_bg.png", 96, 96, "panel", "", "#141C30D8"),
    frame("ui_zhucaidan_fanye_l.png", 60, 60, "button", "◀", "#E08A20"),
    frame("ui_zhucaidan_fanye_r.png", 60, 60, "button", "▶", "#E08A20"),
    frame("ui_zhucaidan_biaoji.png", 36, 36, "star", "", "#FFD040"),
    frame("ui_zhucaidan_che1.png", 104, 60, "rider", MOTO_NAMES[0], "#FFD800"),
    frame("ui_zhucaidan_che_suo.png", 104, 60, "icon", "锁", "#707888"),
    frame("ui_zhucaidan_zhandou_che2a.png", 104, 60, "rider", MOTO_NAMES[1], "#E23A1C"),
    frame("ui_zhucaidan_zhandou_che3a.png", 104, 60, "rider", MOTO_NAMES[2], "#C68A16"),
    frame("ui_zhucaidan_zhuangbei.png", 64, 26, "text", "已装备", "#FFD040"),
    frame("ui_zhucaidan_focus.png", 64, 64, "frame", "", "#FFE45C"),
] + [
    frame("ui_zhucaidan_zhandou_zi%d.png" % (i + 1), 300, 44, "text",
          "第%s章 %s" % (SCENE_NUMBERS[i], SCENE_NAMES[i]), "#FFE080")
    for i in range(6)
] + [
    # card flip
    frame("ui_kapai_bei.png", 100, 140, "panel", "", "#3050A0"),
    frame("ui_kapai_pai2.png", 100, 140, "icon", "血瓶", "#D03040"),
    frame("ui_kapai_pai3.png", 100, 140, "icon", "金币", "#E0B020"),
    # the prize pictures, shown inside a turned card (100 wide)
    frame("ui_kapai_2q.png", 88, 32, "text", "金币×2000", "#FFFFFF"),
    frame("ui_kapai_1w.png", 88, 32, "text", "金币×8000", "#FFFFFF"),
    # login reward
    frame("ui_denglu_day.png", 84, 112, "panel", "", "#24304CF0"),
    frame("ui_denglu_xueping.png", 48, 48, "icon", "血瓶", "#D03040"),
    frame("ui_denglu_jinbi.png", 48, 48, "icon", "金币", "#E0B020"),
    frame("ui_denglu_yilingqu.png", 76, 34, "button", "已领取", "#3C9C50"),
    # bulletin board
    frame("ui_gonggao_moto.png", 150, 96, "rider", MOTO_NAMES[1], "#E23A1C"),
    frame("ui_gonggao_select.png", 64, 64, "frame", "", "#FFE45C"),
]

IMAGES = [
    image_file("publish/ui/ui_kapai_bg.png", 680, 420, "panel", "", "#1C2236"),
    image_file("publish/ui/ui_denglu_bg.png", 680, 330, "panel", "", "#1C2236"),
    image_file("publish/ui/ui_gonggao_bg.png", 560, 340, "panel", "", "#1C2236"),
    image_file("publish/ui/ui_has_order.png", 170, 52, "button", "已领取", "#6E7890"),
    image_file("publish/ui/ui_btn_lingqu.png", 170, 52, "button", "免费领取", "#3CA050"),
    image_file("publish/ui/ui_btn_shangcheng.png", 170, 52, "button", "前往商城", "#E68C1E"),
    image_file("publish/ui/ui_btn_guanbi.png", 48, 48, "button", "×", "#C83C3C"),
    image_file("publish/ui/ui_btn_likai.png", 150, 50, "button", "离开", "#6E7890"),
]


def widget(type_, name, pos=None, **kw):
    w = {"type": type_, "name": name}
    if pos is not None:
        w["position"] = list(pos)
    w.update(kw)
    return w


def image(name, img, pos, res=PLIST, **kw):
    return widget("ImageView", name, pos, image=img, res=res, **kw)


def button(name, tag, img, pos, res=PLIST, **kw):
    return widget("Button", name, pos, tag=tag, normal=img, pressed=img, disabled=img, res=res, **kw)


def text(name, value, pos, size=18, color="#FFFFFF", **kw):
    return widget("Text", name, pos, text=value, fontSize=size, textColor=color, **kw)


def scene_file(name, tag, root):
    return {"name": name, "children": [{
        "tag": tag, "name": name + "Root",
        "components": [{"type": "GUIComponent", "widget": root}],
    }]}


def map_scene():
    kids = [
        image("Image_Bg", "ui_zhucaidan_zhandou_bg.png", (400, 232), size=[760, 328], scale9=True,
              capInsets=[24, 24, 48, 48]),
        image("Image_Biaoti", "ui_zhucaidan_zhandou_zi1.png", (400, 358), z=2),
        # above their highlights (local order 8), so the arrow a player reads is the button's own
        button("Button_Jiantou1", 44, "ui_zhucaidan_fanye_l.png", (200, 358), z=9),
        button("Button_Jiantou2", 46, "ui_zhucaidan_fanye_r.png", (600, 358), z=9),
        text("Label_Intro", "", (400, 306), size=20, color="#C8D2E6", z=2),
    ]
    for k in range(6):
        kids.append(button("Button_Guanka%d" % (k + 1), TASK_TAGS[k], "ui_zhucaidan_zhandou_yuandi.png",
                           (TASK_X[k], TASK_Y), z=2))
        kids.append(text("Label_Guanka%d" % (k + 1), "1-%d" % (k + 1), (TASK_X[k], TASK_Y - 42), size=18,
                         color="#FFFFFF", z=2))
    kids.append(image("Image_TUbiao", "ui_zhucaidan_biaoji.png", (TASK_X[0] + 10, TASK_Y + 40),
                      z=8, visible=False))
    for m in range(3):
        kids.append(button("Button_Che%d" % (m + 1), 86 + m, MOTO_FRAMES[m], (MOTO_X[m], MOTO_Y), z=2))
        kids.append(text("Label_Che%d" % (m + 1), MOTO_NAMES[m], (MOTO_X[m], MOTO_Y - 40), size=16, color="#C8D2E6",
                         z=2))
    kids += [
        image("Image_Zhuangbei", "ui_zhucaidan_zhuangbei.png", (MOTO_X[0], MOTO_Y + EQUIPPED_DY), z=4),
        button("Button_Kaishi", 47, "ui_zhucaidan_zhandou_kaishiyouxi.png", (620, MOTO_Y), z=2),
        image("Image_FocusImage", "ui_zhucaidan_focus.png", (400, 240), scale9=True, capInsets=[20, 20, 24, 24],
              size=[80, 80], z=3, visible=False),
    ]
    root = widget("Panel", "PanelRoot", (0, 0), size=[800, 480], children=kids)
    return scene_file("MapScene", 10011, root)


def kapai_scene():
    kids = [
        image("Image_Bg", "publish/ui/ui_kapai_bg.png", (400, 250), res="local"),
        text("Label_Title", "翻牌奖励", (400, 412), size=32, color="#FFE080", z=1),
        text("Label_Tip", "首次通关！任选一张卡牌翻开领取奖励", (400, 372), size=20, color="#C8D2E6", z=1),
    ]
    for i, letter in enumerate("abcd"):
        kids.append(button("Fanpai_Button_" + letter, 20 + i, "ui_kapai_bei.png", (CARD_X[i], CARD_Y), z=2,
                           text="?", fontSize=56, textColor="#FFE080"))
    kids += [
        image("Fanpai_Btn_beimian_a", "ui_kapai_pai2.png", (CARD_X[0], CARD_Y), z=87, visible=False),
        image("Fanpai_jiang_a", "ui_kapai_1.png", (CARD_X[0], CARD_Y - 50), z=88, visible=False),
        text("Label_Jiang", "", (400, 130), size=24, color="#FFE060", z=89),
        button("Fanpai_tuichu", 19, "publish/ui/ui_btn_likai.png", (400, 70), res="local", z=2),
    ]
    # touch on: the card flip is modal, a touch beside the cards never reaches the hub behind it
    root = widget("Panel", "Panel_Root", (0, 0), size=[800, 480], touch=True, children=kids)
    return scene_file("KapaiScene", 10003, root)


# Rewards of the seven steps, as the cells show them (the code grants them).
LOGIN_CELLS = [("xueping", "血瓶×1"), ("jinbi", "10000"), ("xueping", "血瓶×2"), ("jinbi", "15000"),
               ("xueping", "血瓶×3"), ("jinbi", "20000"), ("jinbi", "30000")]
LOGIN_X = [142 + 86 * k for k in range(7)]
LOGIN_Y = 232


def denglu_scene():
    kids = [
        image("Image_Bg", "publish/ui/ui_denglu_bg.png", (400, 240), res="local"),
        text("Label_Title", "每日登录奖励", (400, 370), size=30, color="#FFE080", z=1),
        text("Label_Tip", "每天登录领取一份奖励，七天一轮", (400, 334), size=18, color="#C8D2E6", z=1),
        button("btn_back", 5, "publish/ui/ui_btn_guanbi.png", (712, 372), res="local", z=3),
    ]
    for k, (icon, label) in enumerate(LOGIN_CELLS):
        x = LOGIN_X[k]
        kids += [
            image("img_day_%d" % (k + 1), "ui_denglu_day.png", (x, LOGIN_Y), z=1),
            text("lbl_day_%d" % (k + 1), "第%s天" % "一二三四五六七"[k], (x, LOGIN_Y + 38), size=18,
                 color="#FFFFFF", z=2),
            image("img_icon_%d" % (k + 1), "ui_denglu_%s.png" % icon, (x, LOGIN_Y), z=2),
            text("lbl_reward_%d" % (k + 1), label, (x, LOGIN_Y - 40), size=16, color="#FFE060", z=2),
            image("img_yilingqu_%d" % (k + 1), "ui_denglu_yilingqu.png", (x, LOGIN_Y - 6), z=4, visible=False),
        ]
    # How to close, in the remote's words and the touch screen's (the box shows the form of the input
    # used last): OK or Back close it; a touch closes it only on the close button.
    kids += [
        text("Label_Hint", "按确定键或返回键关闭", (400, 112), size=18, color="#A0AAC0", z=1),
        text("Label_HintTouch", "点击右上角的关闭按钮", (400, 112), size=18, color="#A0AAC0", z=1, visible=False),
    ]
    root = widget("Panel", "Panel_Root", (0, 0), size=[800, 480], backgroundColor=[0, 0, 0],
                  backgroundOpacity=140, touch=True, children=kids)
    return scene_file("layer_denglu", 10003, root)


def gonggao_scene():
    kids = [
        image("Image_Bg", "publish/ui/ui_gonggao_bg.png", (400, 240), res="local"),
        text("Label_Title", "活动公告", (400, 380), size=30, color="#FFE080", z=1),
        image("Image_Moto", "ui_gonggao_moto.png", (260, 280), z=1),
        text("Label_Desc", "等级达到50级或通关24个关卡，\n即可免费领取第二辆摩托「烽火流星」，\n车头装有一挺机枪！", (500, 290), size=18,
             color="#FFFFFF", z=1, align="center"),
        text("Label_Shop", "更多摩托与武器，尽在商城", (500, 232), size=18, color="#C8D2E6", z=1),
        button("btn_buy_1", 18, "publish/ui/ui_btn_lingqu.png", (400, 180), res="local", z=2),
        button("btn_buy_2", 19, "publish/ui/ui_btn_shangcheng.png", (400, 114), res="local", z=2),
        image("img_select_bian2", "ui_gonggao_select.png", (400, 180), scale9=True, capInsets=[20, 20, 24, 24],
              size=[186, 68], z=3),
        image("img_select_bian3", "ui_gonggao_select.png", (400, 114), scale9=True, capInsets=[20, 20, 24, 24],
              size=[186, 68], z=3, visible=False),
    ]
    root = widget("Panel", "Panel_Root", (0, 0), size=[800, 480], backgroundColor=[0, 0, 0],
                  backgroundOpacity=140, touch=True, children=kids)
    return scene_file("layer_gonggao", 10003, root)


def manifest():
    return {
        "comment": "Made by tools/contentgen/stage_layouts.py (do not edit by hand): the pictures of the stage "
                   "selection, the card flip, the login reward and the bulletin board. publish/ui/ui_stage.plist "
                   "is loaded by those screens; the lock, open-task, start-button and first prize frames come "
                   "from publish/ui/ui_zhujiemian.plist (preload.json).",
        "images": IMAGES,
        "sheets": [{"sheet": SHEET, "image": "publish/ui/ui_stage.png", "frames": FRAMES}],
    }


def build(dump):
    return {
        "publish/MapScene.json": dump(map_scene()),
        "publish/KapaiScene.json": dump(kapai_scene()),
        "publish/layer_denglu.json": dump(denglu_scene()),
        "publish/layer_gonggao.json": dump(gonggao_scene()),
        "art/stage.json": dump(manifest()),
    }
