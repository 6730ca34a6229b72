"""The start screen "publish/StartScene.json": a backdrop, the blinking start button, the sound
switch, the language switch below it and a line telling a remote user what to press. The title animation is placed by the
game at the centre; the start button sits below it. Pictures: art/guide.json (backdrop, start
button) and the loading scene's start sheet (sound switch frames)."""

from layout import widget


def start_layout():
    root = widget("Panel", "PanelRoot", (0, 0), size=[800, 480], touch=False, children=[
        widget("ImageView", "Image_StartBG", (400, 240), image="publish/ui/ui_start_backdrop.png"),
        widget("Button", "Button_Start", (400, 96), tag=7, normal="publish/ui/ui_start_btn.png",
               pressed="publish/ui/ui_start_btn.png", z=2),
        widget("Text", "Label_StartTip", (400, 40), text="按确定键或触摸屏幕开始", fontSize=20,
               textColor="#E8ECF8", z=2),
        widget("Button", "Button_Sound", (715, 436), tag=6, normal="ui_start_sound2.png",
               pressed="ui_start_sound2.png", res="plist", z=2),
        widget("Button", "Button_Language", (715, 372), tag=9, normal="publish/ui/ui_start_lang_zh.png",
               pressed="publish/ui/ui_start_lang_zh.png", z=2),
        widget("Button", "Button_help", (60, 430), tag=8, normal="ui_start_sound1.png",
               pressed="ui_start_sound1.png", res="plist", visible=False, touch=False, z=2),
    ])
    return {"name": "StartScene", "children": [
        {"tag": 10003, "name": "StartUI", "components": [{"type": "GUIComponent", "widget": root}]}]}


def manifest():
    # The language switch shows the language in use, as the sound switch shows its state; the look of
    # the sound switch beside it.
    def image(path, label):
        return {"path": path, "w": 140, "h": 54, "kind": "button", "label": label, "color": "#3CAA5A"}
    return {
        "comment": "Made by tools/contentgen/start_layout.py (do not edit by hand): the title screen's "
                   "language switch.",
        "images": [image("publish/ui/ui_start_lang_en.png", "English"),
                   image("publish/ui/ui_start_lang_zh.png", "中文")],
    }


def build(dump):
    return {"publish/StartScene.json": dump(start_layout()), "art/start.json": dump(manifest())}
