"""The hub's frame "publish/BaseScene.json" and the art manifest its pictures come from
("art/hub.json"): the tab row across the top 80 pixels, the settings row along the bottom 60,
and the hub's background. The middle stays open: the tab's screen is drawn there, under the frame.

Every button sits directly under the root panel, so a widget's position is also its screen
position (the hub places its highlights and focus looks by it)."""

PLIST = "plist"
SHEET = "publish/ui/ui_hub.plist"

# (name, tag, label) in tab order 0-5.
TABS = [
    ("Button_Fight", 6, "战斗"),
    ("Button_Renwu", 7, "主角"),
    ("Button_Jineng", 8, "技能"),
    ("Button_Wuqi", 9, "武器"),
    ("Button_Cheku", 10, "车库"),
    ("Button_Shop", 11, "商店"),
]
TAB_Y = 440
TAB_X0, TAB_DX = 80, 128

# The settings row, left to right. "Button_Back" comes last; the hub moves it into the place of
# "Button_tuijian" when that one is hidden.
ROW_Y = 32
ROW_X0, ROW_DX = 40, 64

# (frame focused, frame plain, label) of the row's buttons drawn from the sheet.
ROW_FRAMES = [
    ("ui_tv_shezhi1.png", "ui_tv_shezhi2.png", "设置"),
    ("ui_tv_qiandao1.png", "ui_tv_qiandao2.png", "签到"),
    ("ui_tv_gonggao1.png", "ui_tv_gonggao2.png", "公告"),
    ("ui_tv_fanhui1.png", "ui_tv_fanhui2.png", "返回"),
]
ROW_SIZE = 54
FOCUS_COLOR = "#FFC83C"
PLAIN_COLOR = "#3A4A78"


def frame(name, w, h, kind, label="", color=None):
    f = {"name": name, "w": w, "h": h, "kind": kind}
    if label:
        f["label"] = label
    if color:
        f["color"] = color
    return f


def image_file(path, w, h, kind, label="", color=None):
    f = frame(path, w, h, kind, label, color)
    f["path"] = f.pop("name")
    return f


def button(name, tag, normal, pos, res=PLIST, z=1):
    return {"type": "Button", "name": name, "tag": tag, "position": list(pos), "normal": normal,
            "pressed": normal, "res": res, "z": z}


def layout():
    children = [
        {"type": "ImageView", "name": "Image_TopBar", "image": "ui_zhucaidan_topbar.png", "res": PLIST,
         "position": [400, TAB_Y], "z": 0},
        {"type": "ImageView", "name": "Image_BottomBar", "image": "ui_zhucaidan_bottombar.png", "res": PLIST,
         "position": [200, ROW_Y], "z": 0},
    ]
    for i, (name, tag, _label) in enumerate(TABS):
        children.append(button(name, tag, "ui_zhucaidan_tab%d.png" % (i + 1), (TAB_X0 + i * TAB_DX, TAB_Y)))
    row = [
        button("Button_Setting", 101, "ui_tv_shezhi2.png", (ROW_X0, ROW_Y)),
        button("Button_Sign", 102, "ui_tv_qiandao2.png", (ROW_X0 + ROW_DX, ROW_Y)),
        button("Button_Bulletin", 103, "ui_tv_gonggao2.png", (ROW_X0 + 2 * ROW_DX, ROW_Y)),
        button("Button_Voice", 104, "publish/ui/ui_voice_on.png", (ROW_X0 + 3 * ROW_DX, ROW_Y), res="local"),
        button("Button_Language", 106, "publish/ui/ui_lang_zh.png", (ROW_X0 + 4 * ROW_DX, ROW_Y), res="local"),
        button("Button_tuijian", 105, "publish/ui/ui_setting_tuijian.png", (ROW_X0 + 5 * ROW_DX, ROW_Y),
               res="local"),
        button("Button_Back", 12, "ui_tv_fanhui2.png", (ROW_X0 + 6 * ROW_DX, ROW_Y)),
    ]
    children += row
    root = {"type": "Panel", "name": "Panel_Root", "size": [800, 480], "touch": False, "children": children}
    return {"name": "BaseScene", "children": [
        {"tag": 10004, "name": "BaseSceneRoot", "components": [{"type": "GUIComponent", "widget": root}]}]}


def manifest():
    frames = [
        frame("ui_start_bg.png", 800, 480, "background", "", "#283C6E"),
        frame("ui_zhucaidan_topbar.png", 800, 80, "panel", "", "#141C34E8"),
        frame("ui_zhucaidan_bottombar.png", 400, 60, "panel", "", "#141C34D0"),
    ]
    tab_colors = ["#D2502D", "#2D8CD2", "#8C50D2", "#D2A028", "#3CAA5A", "#D23C8C"]
    for i, (_name, _tag, label) in enumerate(TABS):
        frames.append(frame("ui_zhucaidan_tab%d.png" % (i + 1), 116, 54, "button", label, tab_colors[i]))
    for focused, plain, label in ROW_FRAMES:
        frames.append(frame(focused, ROW_SIZE, ROW_SIZE, "button", label, FOCUS_COLOR))
        frames.append(frame(plain, ROW_SIZE, ROW_SIZE, "button", label, PLAIN_COLOR))
    images = [
        image_file("publish/ui/ui_voice_on.png", ROW_SIZE, ROW_SIZE, "button", "声音", PLAIN_COLOR),
        image_file("publish/ui/ui_voice_on_select.png", ROW_SIZE, ROW_SIZE, "button", "声音", FOCUS_COLOR),
        image_file("publish/ui/ui_voice_off.png", ROW_SIZE, ROW_SIZE, "button", "静音", "#5A5A64"),
        image_file("publish/ui/ui_voice_off_select.png", ROW_SIZE, ROW_SIZE, "button", "静音", FOCUS_COLOR),
        # The language switch shows the language in use, as the sound switch shows its state.
        image_file("publish/ui/ui_lang_en.png", ROW_SIZE, ROW_SIZE, "button", "EN", PLAIN_COLOR),
        image_file("publish/ui/ui_lang_en_select.png", ROW_SIZE, ROW_SIZE, "button", "EN", FOCUS_COLOR),
        image_file("publish/ui/ui_lang_zh.png", ROW_SIZE, ROW_SIZE, "button", "中文", PLAIN_COLOR),
        image_file("publish/ui/ui_lang_zh_select.png", ROW_SIZE, ROW_SIZE, "button", "中文", FOCUS_COLOR),
        image_file("publish/ui/ui_setting_tuijian.png", ROW_SIZE, ROW_SIZE, "button", "推荐", PLAIN_COLOR),
        image_file("publish/ui/ui_setting_tuijian_select.png", ROW_SIZE, ROW_SIZE, "button", "推荐", FOCUS_COLOR),
    ]
    return {
        "comment": "Made by tools/contentgen/hub_layout.py (do not edit by hand): the hub's frame, its tab "
                   "and settings buttons with their focus looks (publish/ui/ui_hub.plist, loaded by the hub) "
                   "and the sound, language and banner button images.",
        "sheets": [{"sheet": SHEET, "image": "publish/ui/ui_hub.png", "frames": frames}],
        "images": images,
    }


def build(dump):
    return {"publish/BaseScene.json": dump(layout()), "art/hub.json": dump(manifest())}
