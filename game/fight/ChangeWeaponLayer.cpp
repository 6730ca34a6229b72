#include "fight/ChangeWeaponLayer.h"

#include "hostcall/JavaCall.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "director/Director.h"
#include "event/Event.h"
#include "fight/FightGlobals.h"
#include "progress/ProgressData.h"
#include "scene/SpriteFrameCache.h"
#include "ui/Button.h"

namespace {
const char* const kLayoutFile = "ChangeWeaponLayerScene.json";
const char* const kTvSheet = "publish/ui/ui_tv.plist";
const char* const kWeaponSheet = "armature/ui_zhandou_hud.plist";  // the fight HUD's sheet
const char* const kHighlighted = "ui_tv_bg_botton.png";
const char* const kPlain = "ui_tv_bg_botton2.png";
const char* const kWeaponNames[3] = {"Button_DAO1", "Button_DAO2", "Button_DAO3"};
const char* const kWeaponImages[3] = {"ui_zhandou_dao1.png", "ui_zhandou_dao2.png", "ui_zhandou_dao3.png"};
// "已装备" sits under the weapon in use, below the reach of its focus frame, so it never covers an
// icon or the frame's ring.
const qv::Vec2 kEquippedOffset(0, -62);

// The first four values are the column numbers of kFocusTable, so their order must match it. NONE
// lies outside the table and has to be filtered out before a lookup.
enum Dir { LEFT, RIGHT, UP, DOWN, NONE };

Dir dirOf(int key) {
    switch (key) {
        case qv::KeyCode::LEFT_ARROW:
        case qv::KeyCode::DPAD_LEFT:
            return LEFT;
        case qv::KeyCode::RIGHT_ARROW:
        case qv::KeyCode::DPAD_RIGHT:
            return RIGHT;
        case qv::KeyCode::UP_ARROW:
        case qv::KeyCode::DPAD_UP:
            return UP;
        case qv::KeyCode::DOWN_ARROW:
        case qv::KeyCode::DPAD_DOWN:
            return DOWN;
        default:
            return NONE;
    }
}

// Buttons: 0-2 the weapons, 3 OK, 4 Quit; -1 stays. Rows by focus, columns by direction.
constexpr int kFocusTable[5][4] = {
    {2, 1, -1, 3},   // DAO1
    {0, 2, -1, 3},   // DAO2
    {1, 0, -1, 3},   // DAO3
    {-1, 4, 0, -1},  // OK
    {3, -1, 0, -1},  // Quit
};

void ensureFrames() {
    qv::SpriteFrameCache* cache = qv::SpriteFrameCache::getInstance();
    if (!cache->isFrameLoaded(kTvSheet)) cache->addSpriteFramesWithFile(kTvSheet);
    if (!cache->isFrameLoaded(kWeaponSheet)) cache->addSpriteFramesWithFile(kWeaponSheet);
}

// `node`'s position in `other`'s parent space (they may sit in different layout branches).
qv::Vec2 positionFor(qv::Node* node, qv::Node* other) {
    auto* w = dynamic_cast<qv::ui::Widget*>(node);
    qv::Node* parent = other->getParent();
    // A node that isn't a widget, or a target without a parent, falls back to the node's own
    // position, which is right only if both share a parent.
    if (!w || !parent) return node->getPosition();
    return parent->convertToNodeSpace(w->getWorldPosition());
}
}  // namespace

ChangeWeaponLayer* ChangeWeaponLayer::create() {
    auto* l = new ChangeWeaponLayer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

ChangeWeaponLayer::~ChangeWeaponLayer() = default;

bool ChangeWeaponLayer::init() {
    ensureFrames();
    loadLayout(kLayoutFile, kRootTag);
    // Hiding the layer closes the panel.
    setRootPanel(nullptr);
    panelRoot = findWidget("Panel_ChangeWeaponRoot");
    for (int i = 0; i < 3; ++i) {
        weaponButtons[i] = findButton(kWeaponNames[i]);
        if (!weaponButtons[i]) continue;
        weaponButtons[i]->loadTextureNormal(kWeaponImages[i], qv::ui::TextureResType::PLIST);
        bindWidget(weaponButtons[i]);
    }
    okButton = findButton("Button_OK");
    quitButton = findButton("Button_Quit");
    bindWidget(okButton);
    bindWidget(quitButton);
    equippedLabel = findWidget("Lab_Yizhuangbei");
    focusFrame = findWidget("Image_Focus");

    keysLocked = false;
    // The focus opens on the weapon in use, so Back then OK resumes with the same blade.
    const int inUse = weapon >= 0 && weapon < 3 && weaponButtons[weapon] ? weapon : 0;
    requestFocusView(weaponButtons[inUse]);
    listenForKeys();

    // The marker goes under the weapon in use; another value leaves it where the layout has it.
    if (equippedLabel && weapon >= 0 && weapon < 3 && weaponButtons[weapon])
        equippedLabel->setPosition(positionFor(weaponButtons[weapon], equippedLabel) + kEquippedOffset);
    return true;
}

void ChangeWeaponLayer::showFocusMark(qv::ui::Widget* button) {
    // OK / Quit show the highlighted image only while focused.
    for (qv::ui::Button* b : {okButton, quitButton})
        if (b && b != button) b->loadTextureNormal(kPlain, qv::ui::TextureResType::PLIST);
    if (!button) {
        if (focusFrame) focusFrame->setVisible(false);
        return;
    }
    // These two show focus through their own image, so the frame is hidden; the weapons use the
    // frame instead.
    if (button == okButton || button == quitButton) {
        if (focusFrame) focusFrame->setVisible(false);
        static_cast<qv::ui::Button*>(button)->loadTextureNormal(kHighlighted, qv::ui::TextureResType::PLIST);
        return;
    }
    if (focusFrame) {
        focusFrame->setVisible(true);
        focusFrame->setPosition(positionFor(button, focusFrame));
        // One step above the button, so the frame isn't drawn beneath it.
        focusFrame->setLocalZOrder(button->getLocalZOrder() + 1);
    }
}

void ChangeWeaponLayer::guideWithType(int guideType) {
    if (guideType == kGuideChangeWeaponPanel && weaponButtons[2]) requestFocusView(weaponButtons[2]);
}

void ChangeWeaponLayer::choose(int result) {
    // A hidden panel has already been answered, so the first choice stands and later presses can't
    // overwrite it.
    if (!isVisible()) return;
    changeResult = result;
    setVisible(false);
}

void ChangeWeaponLayer::onButtonClicked(qv::ui::Widget*, int tag) {
    if (tag == kTagOK) {
        choose(0);
    } else if (tag == kTagQuit) {
        // Combines scene and level into one number: level 3 of scene 2 gives 3 + 2 * 6 = 15. Sent
        // before choose, while the panel is still open.
        JavaCall::uploadDataPointTwo(15, currentLevel + flashScene * 6);
        choose(3);
    } else if (tag >= kTagWeapon1 && tag < kTagWeapon1 + 3) {
        // The three weapon tags must be consecutive: they give the codes 4, 5 and 6, clear of 0
        // for OK and 3 for Quit.
        choose(4 + tag - kTagWeapon1);
    }
}

qv::ui::Widget* ChangeWeaponLayer::neighbour(int keyCode) const {
    const Dir d = dirOf(keyCode);
    qv::ui::Widget* focused = getFocused();
    if (d == NONE || !focused) return nullptr;
    // The order must match the rows of kFocusTable, whose entries are indexes into this same
    // array.
    qv::ui::Widget* buttons[5] = {weaponButtons[0], weaponButtons[1], weaponButtons[2], okButton, quitButton};
    for (int i = 0; i < 5; ++i) {
        if (buttons[i] != focused) continue;
        // Left from the first weapon gives 2, so the row wraps round to the third; down from any
        // weapon gives 3, the OK button; up from OK or Quit returns to the first weapon. An entry
        // of -1 becomes null and the focus stays put.
        const int next = kFocusTable[i][d];
        return next >= 0 ? buttons[next] : nullptr;
    }
    return nullptr;
}

bool ChangeWeaponLayer::onKeyReleased(int key) {
    // Locked by the tutorial, the keys go on to it.
    if (keysLocked) return false;
    if (key == qv::KeyCode::BACK) {
        // Back gives the same answer as OK, 0, and not the one for Quit.
        choose(0);
    } else if (key == qv::KeyCode::DPAD_CENTER || key == qv::KeyCode::ENTER) {
        pressFocused();
    } else if (qv::ui::Widget* next = neighbour(key)) {
        requestFocusView(next);
    }
    return true;
}
