// FightHud: the fight's head-up display, as plain data. The widgets found in the fight layout,
// the nodes the scene adds over it, and the state of its two panels (blood bottle, talk). The
// fight scene owns one and builds, updates and tears it down; the steering itself (Joystick) and
// the fight's own state stay on the scene. Every pointer is null until the scene has built that
// part, and stays null when the layout lacks it.
#pragma once
#include <string>
#include <vector>

namespace qv {
class DrawNode;
class Label;
class Node;
class ProgressTimer;
namespace ui {
class Text;
class TextBMFont;
class Widget;
}  // namespace ui
}  // namespace qv

class BaseButton;
class ControlLayer;
class TalkPortrait;

struct FightHud {
    // The layout and the controls layer that holds it (both retained by the scene).
    qv::Node* uiRoot = nullptr;
    qv::ui::Widget* uiWidgetRoot = nullptr;  // root widget of the layout's GUIComponent
    ControlLayer* controlLayer = nullptr;
    BaseButton* attackButton = nullptr;

    // The stick's images: the panel, the knob that follows the stick, the base it sits on.
    qv::ui::Widget* joystickPanel = nullptr;
    qv::ui::Widget* joystickKnob = nullptr;
    qv::ui::Widget* joystickBase = nullptr;

    // Skill, gun, weapon, store and melee buttons; the cool-down sweeps over skill 1, 2, 3 and
    // the gun, in that order.
    qv::ui::Widget* skill1Button = nullptr;
    qv::ui::Widget* skill2Button = nullptr;
    qv::ui::Widget* skill3Button = nullptr;
    qv::ui::Widget* gunButton = nullptr;
    qv::ui::Widget* weaponButton = nullptr;
    qv::ui::Widget* weapon2Button = nullptr;
    qv::ui::Widget* weapon3Button = nullptr;
    qv::ui::Widget* storeButton = nullptr;
    qv::ui::Widget* meleeButton = nullptr;
    qv::ProgressTimer* coolDownOverlays[4] = {nullptr, nullptr, nullptr, nullptr};
    qv::Node* storeLayer = nullptr;  // the open store panel, or null

    // Combo count and critical mark.
    qv::ui::Widget* comboImage = nullptr;
    qv::ui::Widget* critImage = nullptr;
    qv::ui::TextBMFont* comboLabel = nullptr;

    // Blood-bottle panel and the button its focus frame sits on.
    qv::ui::Widget* bottlePanel = nullptr;
    qv::ui::Widget* bottleFocusFrame = nullptr;
    qv::ui::Widget* bottleUseButton = nullptr;
    qv::ui::Widget* bottleCancelButton = nullptr;
    qv::ui::TextBMFont* bottlePanelCount = nullptr;
    qv::ui::Widget* bottleFocused = nullptr;
    // Keys pressed while the bottle panel shows: only their releases answer it. A direction held
    // to steer when the panel opened must not move its focus to "cancel" as it is let go.
    std::vector<int> bottleKeysDown;

    // Talk panel: its widgets, the line shown and how much of it is typed out.
    qv::ui::Widget* talkPanel = nullptr;
    qv::ui::Widget* talkBg = nullptr;
    qv::Label* talkLabel = nullptr;
    qv::Node* talkLabelParent = nullptr;
    // Who says the line: the layout's rider portrait and name, or an enemy's portrait (made
    // from its figure, over the rider's) and its name. talkSpeakerKind is 0 for the rider.
    qv::ui::Widget* talkHead = nullptr;
    qv::ui::Text* talkName = nullptr;
    std::string riderName;
    TalkPortrait* talkPortrait = nullptr;
    int talkSpeakerKind = 0;
    int talkLine = 0;
    std::string talkWrapped;  // the line as the label wraps it whole, typed into
    int typedChars = 0;
    bool typing = false;

    // The task's title over the road, and two debug drawing layers (added, nothing draws in them).
    qv::Label* taskTitle = nullptr;
    qv::DrawNode* debugDraw[2] = {nullptr, nullptr};
};
