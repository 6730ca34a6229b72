"""The fight layout "publish/ZhandoujiemianScene.json": the head-up display, the controls, the
blood-bottle panel and the talk panel, on the 800 x 480 screen. Buttons the cool-down overlays
and the focus frames follow sit directly under the root panel (or a panel at the origin), so a
widget's position is also its screen position."""

PLIST = "plist"

# HUD pictures that are sprite frames (the game swaps several of them by frame name).
HUD_FRAMES = [
    ("ui_zhandou_renwu_xinxi.png", 300, 76, "panel", "", "#18203CD0"),
    ("ui_zhandou_touxiang.png", 60, 60, "rider", "", None),
    ("ui_zhandou_xueping.png", 30, 34, "icon", "血", "#D02828"),
    ("ui_zhandou_jinbi.png", 26, 26, "icon", "金", "#E0B020"),
    ("ui_zhandou_renwu_red.png", 200, 14, "bar", "", "#E03030"),
    ("ui_zhandou_renwu_green.png", 200, 8, "bar", "", "#40C850"),
    ("ui_zhandou_renwu_barbg.png", 204, 16, "bar", "", "#303040"),
    ("ui_zhandou_dao1.png", 64, 64, "button", "精钢战刀", "#7888A8"),
    ("ui_zhandou_dao2.png", 64, 64, "button", "寒冰战刀", "#40A0E0"),
    ("ui_zhandou_dao3.png", 64, 64, "button", "烈焰战刀", "#E06030"),
    ("ui_zhandou_bianfubiao.png", 72, 72, "button", "蝙蝠镖", "#8060D0"),
    ("ui_zhandou_diancibo.png", 84, 84, "button", "电磁波", "#3090E0"),
    ("ui_zhandou_bianfuzhinu.png", 72, 72, "button", "雷霆", "#D0A020"),
    ("ui_zhandou_jiqianggongjijian.png", 72, 72, "button", "机枪", "#708090"),
    ("ui_zhandou_gongjijian.png", 84, 84, "button", "攻击", "#E06020"),
    ("ui_zhandou_shop.png", 56, 56, "button", "商城", "#E0A020"),
    ("ui_zhandou_duihua.png", 420, 130, "panel", "", "#101828E0"),
    ("ui_zhandou_xueping_bg.png", 380, 220, "panel", "", "#202840"),  # a pop-up: opaque
]


def widget(type_, name, pos=None, **kw):
    w = {"type": type_, "name": name}
    if pos is not None:
        w["position"] = list(pos)
    w.update(kw)
    return w


def image(name, frame, pos, **kw):
    return widget("ImageView", name, pos, image=frame, res=PLIST, **kw)


def button(name, tag, frame, pos, text=None, **kw):
    b = widget("Button", name, pos, tag=tag, normal=frame, pressed=frame, disabled=frame, res=PLIST, **kw)
    if text:
        b.update(text=text, fontSize=18, textColor="#FFFFFF")
    return b


def text(name, value, pos, size=18, color="#FFFFFF", **kw):
    return widget("Text", name, pos, text=value, fontSize=size, textColor=color, **kw)


def head_state():
    return [
        image("HeadStateUI_BG", "ui_zhandou_renwu_xinxi.png", (155, 438)),
        # The portrait ring sits high in the frame so the level row below it stays clear of the
        # ring; the level grows to the right (three digits still end left of the bottle).
        image("Image_Touxiang", "ui_zhandou_touxiang.png", (38, 449), scale=0.85, z=1),
        text("Label_LvTitle", "等级", (26, 410), size=16, color="#C8D2E6", z=1),
        text("Label_Lv", "1", (45, 410), size=16, color="#FFE080", anchor=[0, 0.5], z=1),
        image("Image_RedBarBG", "ui_zhandou_renwu_barbg.png", (190, 452), z=1),
        widget("LoadingBar", "RedBar", (190, 452), image="ui_zhandou_renwu_red.png", res=PLIST, percent=100, z=2),
        image("Image_YellowBarBG", "ui_zhandou_renwu_barbg.png", (190, 432), scale=[1.0, 0.6], z=1),
        widget("LoadingBar", "YellowBar", (190, 432), image="ui_zhandou_renwu_green.png", res=PLIST, percent=0, z=2),
        image("Image_Xueping", "ui_zhandou_xueping.png", (102, 412), z=1),
        widget("TextBMFont", "BitmapLabel_Xueping", (132, 412), text="3", font="fonts/jianxuezi.fnt", z=1),
        image("Image_Jinbi", "ui_zhandou_jinbi.png", (190, 412), z=1),
        text("Label_Jinbi", "0", (210, 412), size=18, color="#FFE060", anchor=[0, 0.5], z=1),
    ]


def controls():
    return [
        widget("Panel", "Panel_JoyStick", (0, 0), size=[260, 240], children=[
            # low in the corner and see-through, so the rider stays visible on the lower road
            image("Image_JoyStickBG", "ui_zhandou_yaogan1.png", (90, 84)),
            image("Image_JoyStick", "ui_zhandou_yaogan2.png", (90, 84), z=1),
        ]),
        button("Button_Attack", 16, "ui_zhandou_gongjijian.png", (735, 65), visible=False, touch=False),
        # skill and gun buttons huddle round the attack button in the lower right corner
        button("Button_BigAttack2", 15, "ui_zhandou_diancibo.png", (645, 52)),
        button("Button_Jiqianggongji", 17, "ui_zhandou_jiqianggongjijian.png", (742, 158)),
        button("Button_BigAttack1", 14, "ui_zhandou_bianfubiao.png", (560, 46), visible=False),
        button("Button_BigAttack3", 13, "ui_zhandou_bianfuzhinu.png", (660, 142), visible=False),
        button("Button_Weapon", 26, "ui_zhandou_dao1.png", (740, 255), visible=False),
        button("Button_W2", 30, "ui_zhandou_dao2.png", (665, 255), visible=False, touch=False),
        button("Button_W3", 31, "ui_zhandou_dao3.png", (590, 255), visible=False, touch=False),
        button("Button_ShangCheng", 22, "ui_zhandou_shop.png", (760, 440), visible=False),
        image("Image_Lian", "ui_hit.png", (690, 380), visible=False, z=5),
        widget("TextBMFont", "BitmapLabel_Lian", (630, 380), text="0", font="fonts/jianxuezi.fnt", visible=False,
               z=5, scale=1.4),
        image("Image_Bao", "ui_baoji.png", (400, 330), visible=False, z=6),
    ]


def bottle_panel():
    return widget("Panel", "Panel_xueping", (0, 0), size=[800, 480], backgroundColor=[0, 0, 0],
                  backgroundOpacity=150, visible=False, touch=False, z=50, children=[
        image("Image_XuepingBG", "ui_zhandou_xueping_bg.png", (400, 250)),
        text("Label_XuepingTitle", "生命垂危！", (400, 330), size=26, color="#FF6050", z=1),
        text("Label_XuepingTip", "使用一瓶血瓶恢复全部生命？", (400, 290), size=18, z=1),
        image("Image_XuepingIcon", "ui_zhandou_xueping.png", (370, 245), z=1),
        text("Label_XuepingShu", "剩余", (330, 245), size=16, color="#C8D2E6", z=1),
        widget("TextBMFont", "BpLabel_xuepingshu", (410, 245), text="3", font="fonts/jianxuezi.fnt", z=1),
        widget("Button", "btn_zhandou_shiyong", (320, 180), tag=60, normal="publish/ui/ui_msgbox_btn.png",
               pressed="publish/ui/ui_msgbox_btn_down.png", text="使用", fontSize=20, textColor="#FFFFFF",
               touch=False, z=1),
        widget("Button", "btn_xueping_cancel", (480, 180), tag=61, normal="publish/ui/ui_msgbox_btn.png",
               pressed="publish/ui/ui_msgbox_btn_down.png", text="放弃", fontSize=20, textColor="#FFFFFF",
               touch=False, z=1),
        widget("ImageView", "img_xueping_focus", (320, 180), image="ui_tv_select3.png", res=PLIST, z=2),
    ])


def talk_panel():
    # The typed line is a label the game places at (400, 20), 360 x 100, left-aligned.
    return widget("Panel", "Panel_Talk", (0, 0), size=[800, 480], backgroundColor=[0, 0, 0],
                  backgroundOpacity=60, visible=False, touch=False, z=40, children=[
        image("Image_TalkBG", "ui_zhandou_duihua.png", (590, 72)),
        image("Image_TalkHead", "ui_zhandou_touxiang.png", (330, 100), scale=1.4, z=1),
        text("Label_TalkName", "暴力骑士", (330, 40), size=16, color="#FFE080", z=1),
        # drawn at 0.9: its text stays 16 px or more, readable from the sofa
        widget("Button", "Button_TalkNext", (748, 30), tag=2037, normal="publish/ui/ui_msgbox_btn.png",
               pressed="publish/ui/ui_msgbox_btn_down.png", text="继续", fontSize=18, textColor="#FFFFFF",
               scale=0.9, z=2),
    ])


def guide_dimmer():
    # The tutorial darkens everything but the control it teaches (raised above order 30).
    return widget("ImageView", "Image_BlackBG", (400, 240), image="publish/ui/ui_guide_black.png", visible=False,
                  touch=False, z=30)


def fight_layout():
    # Tag 1: the tutorial takes the root panel as its joystick surface.
    root = widget("Panel", "Panel_Root", (0, 0), tag=1, size=[800, 480], children=(
        head_state() + controls() + [guide_dimmer(), bottle_panel(), talk_panel()]))
    return {"name": "ZhandoujiemianScene", "children": [
        {"tag": 10005, "name": "FightUI", "components": [{"type": "GUIComponent", "widget": root}]}]}


def widget_names(w, out=None):
    out = [] if out is None else out
    if w.get("name"):
        out.append(w["name"])
    for c in w.get("children", []):
        widget_names(c, out)
    return out
