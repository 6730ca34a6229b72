// Head-up display of the fight: head state, controls and marks, skill and gun buttons with
// their cool-downs, skill start and skill screen, combo, weapon icon, blood-bottle panel, talk.
// Widgets come from the fight layout by name; one that is missing is logged and left out, so a
// broken layout costs that widget only.
#include <algorithm>
#include <cmath>

#include "action/Actions.h"
#include "hostcall/JavaCall.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "fight/ControlLayer.h"
#include "fight/Enemy.h"
#include "fight/FightFailureLayer.h"
#include "fight/FightScene.h"
#include "fight/Hero.h"
#include "fight/ShakeAction.h"
#include "fight/TalkPortrait.h"
#include "fight/TalkSpeaker.h"
#include "fight/TalkTyping.h"
#include "progress/DataManager.h"
#include "scene/Label.h"
#include "scene/ProgressTimer.h"
#include "scene/ProgressTo.h"
#include "scene/Sprite.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/ImageView.h"
#include "ui/LoadingBar.h"
#include "ui/Text.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

namespace {
// Key shared by the code that starts the talk typing callback and the code that cancels it. Both
// sides must use the same key, or the callback would go on ticking after the line is finished.
const char* const kTalkTypingKey = "talkTyping";
const char* const kGunStopKey = "motoGunStop";

// Returns null for a null root without logging, and null with a log line when the name is not
// found. Callers have to test the result before they use it as a pointer.
qv::ui::Widget* find(qv::ui::Widget* root, const char* name) {
    if (!root) return nullptr;
    qv::ui::Widget* w = qv::ui::Helper::seekWidgetByName(root, name);
    if (!w) qv::log("FightScene: widget %s missing from the fight layout", name);
    return w;
}

// A dynamic_cast of null, or of a widget that is not a Button, gives null, so this does nothing
// then and callers may pass an unfound widget. The frame is a sprite-frame name from a loaded
// plist, not a file path.
void setButtonImage(qv::ui::Widget* w, const std::string& frame) {
    if (auto* b = dynamic_cast<qv::ui::Button*>(w))
        b->loadTextureNormal(frame, qv::ui::TextureResType::PLIST);
}

void setImage(qv::ui::Widget* w, const std::string& frame) {
    if (auto* i = dynamic_cast<qv::ui::ImageView*>(w)) i->loadTexture(frame, qv::ui::TextureResType::PLIST);
}

}  // namespace

// --- controls and marks --------------------------------------------------------------------------

void FightScene::initJoyStick(qv::Node*) {
    qv::ui::Widget* root = hud.uiWidgetRoot;
    // One handler serves the buttons wired here. onButtonTouch tells them apart by the tag the
    // layout gave them, so a changed tag in the layout changes what a button does.
    auto handler = [this](qv::Ref* sender, qv::ui::TouchEventType type) { onButtonTouch(sender, type); };
    hud.joystickPanel = find(root, "Panel_JoyStick");
    hud.meleeButton = find(root, "Button_Attack");
    if (hud.meleeButton) {
        hud.meleeButton->addTouchEventListener(handler);
        hud.meleeButton->setVisible(false);
        hud.meleeButton->setTouchEnabled(false);
    }
    hud.weaponButton = find(root, "Button_Weapon");
    if (hud.weaponButton) {
        hud.weaponButton->addTouchEventListener(handler);
        setButtonImage(hud.weaponButton, "ui_zhandou_dao1.png");
        hud.weaponButton->setVisible(false);
    }
    // The field is a pointer to the hud member itself, so the loop below can both store the widget
    // it found and go on to set it up.
    struct Skill {
        qv::ui::Widget** field;
        const char* name;
        const char* image;
        bool shown;
    };
    const Skill skills[] = {
        {&hud.skill1Button, "Button_BigAttack1", "ui_zhandou_bianfubiao.png", false},
        {&hud.skill2Button, "Button_BigAttack2", "ui_zhandou_diancibo.png", true},
        {&hud.skill3Button, "Button_BigAttack3", "ui_zhandou_bianfuzhinu.png", false},
        {&hud.gunButton, "Button_Jiqianggongji", "ui_zhandou_jiqianggongjijian.png", true}};
    for (const Skill& s : skills) {
        *s.field = find(root, s.name);
        // The hud member stays null for a button that was not found, which is why later code such
        // as skillCoolHandler tests for null.
        if (!*s.field) continue;
        (*s.field)->addTouchEventListener(handler);
        setButtonImage(*s.field, s.image);
        (*s.field)->setVisible(s.shown);
    }
    hud.joystickKnob = find(root, "Image_JoyStick");
    hud.joystickBase = find(root, "Image_JoyStickBG");
    setImage(hud.joystickKnob, "ui_zhandou_yaogan2.png");
    setImage(hud.joystickBase, "ui_zhandou_yaogan1.png");
    hud.weapon2Button = find(root, "Button_W2");
    hud.weapon3Button = find(root, "Button_W3");
    for (qv::ui::Widget* w : {hud.weapon2Button, hud.weapon3Button}) {
        if (!w) continue;
        w->addTouchEventListener(handler);
        w->setVisible(false);
        w->setTouchEnabled(false);
    }
    hud.storeButton = find(root, "Button_ShangCheng");
    if (hud.storeButton) {
        hud.storeButton->addTouchEventListener(handler);
        setButtonImage(hud.storeButton, "ui_zhandou_shop.png");
        hud.storeButton->setVisible(false);
    }
    hud.comboImage = find(root, "Image_Lian");
    hud.critImage = find(root, "Image_Bao");
    // The cast also gives null when the widget exists but is not a bitmap-font label, and in that
    // case nothing is logged.
    hud.comboLabel = dynamic_cast<qv::ui::TextBMFont*>(find(root, "BitmapLabel_Lian"));
    setImage(hud.comboImage, "ui_hit.png");
    setImage(hud.critImage, "ui_baoji.png");
    // The casts to Node* give the braced list one element type. The image members and the label
    // have different pointer types, and the loop would not compile without them.
    for (qv::Node* n : {(qv::Node*)hud.comboImage, (qv::Node*)hud.critImage, (qv::Node*)hud.comboLabel})
        if (n) n->setVisible(false);
    hud.bottlePanel = find(root, "Panel_xueping");
    if (hud.bottlePanel) {
        hud.bottlePanel->setTouchEnabled(false);
        hud.bottlePanel->setVisible(false);
    }
    hud.bottleFocusFrame = find(root, "img_xueping_focus");
    hud.bottleUseButton = find(root, "btn_zhandou_shiyong");
    hud.bottleCancelButton = find(root, "btn_xueping_cancel");
    for (qv::ui::Widget* w : {hud.bottleUseButton, hud.bottleCancelButton}) {
        if (!w) continue;
        w->addTouchEventListener(handler);
        w->setTouchEnabled(false);
    }
    hud.bottlePanelCount = dynamic_cast<qv::ui::TextBMFont*>(find(root, "BpLabel_xuepingshu"));
    if (hud.bottlePanelCount) hud.bottlePanelCount->setString(IntToStr(heroXueping));
    // Joystick geometry from the base image; the knob image follows the stick.
    joystick.knobImage = hud.joystickKnob;
    // A node's position is given in its parent's coordinates, so the parent of the base image is
    // the space that goes with the centre passed below.
    joystick.space = hud.joystickBase ? hud.joystickBase->getParent() : nullptr;
    if (hud.joystickBase) {
        // The second value is half of the unscaled content width: a base 160 wide gives 80. Any
        // scale set on the image in the layout is not counted.
        joystick.setGeometry(hud.joystickBase->getPosition(),
                             hud.joystickBase->getContentSize().width * 0.5f);
    } else {
        joystick.recentre();
    }
    // Cool-down sweeps over skill 1, 2, 3 and the gun.
    for (auto*& overlay : hud.coolDownOverlays) {
        overlay = qv::ProgressTimer::create(qv::Sprite::createWithSpriteFrameName("ui_zhandou_cd.png"));
        overlay->setType(qv::ProgressTimer::Type::RADIAL);
        overlay->setVisible(false);
        // With no widget root the sweeps hang on hud.uiRoot, which must already be set by then.
        if (root) {
            root->addChild(overlay);
        } else {
            hud.uiRoot->addChild(overlay);
        }
    }
    // Has to come after the three weapon buttons are looked up. It replaces the first image given
    // to the weapon button with the one that fits the current weapon.
    updateWeaponIcon();
}

void FightScene::showCombo(int count) {
    if (hud.comboImage) hud.comboImage->setVisible(true);
    if (hud.comboLabel) {
        hud.comboLabel->setVisible(true);
        hud.comboLabel->setString(IntToStr(count));
    }
    // The timer is set back to the full duration, not added to, so a quick run of calls keeps the
    // combo display alive without piling up time.
    comboTimer = comboDuration;
}

// --- skills --------------------------------------------------------------------------------------

void FightScene::initSkillUI() {
    // The caster plays the start animation of a skill. The skill itself is not started by the
    // button but by the end of this animation, through onSkillUIAnimationEvent.
    skillCaster = qv::armature::Armature::create("fadazhao");
    skillCaster->setScale(1.38f);
    skillCaster->setPosition(400, 240);
    // At 0.7 speed a movement of one second takes about 1.43 seconds, and the fight stays paused
    // for that long when a skill starts.
    skillCaster->getAnimation()->setSpeedScale(0.7f);
    skillCaster->setVisible(false);
    skillCaster->getAnimation()->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
            onSkillUIAnimationEvent(a, t, id);
        });
    if (hud.controlLayer) {
        hud.controlLayer->addChild(skillCaster, 9999);
    } else {
        addChild(skillCaster, 9999);
    }
}

void FightScene::initSkillScreen() {
    const float W = visibleSize.width;
    // Evenly spread from 10% to 90% of the width, with heights alternating between 20 and 50. On a
    // width of 800 the x values are 80, about 293, about 507 and 720.
    const qv::Vec2 at[4] = {{W / 10, 20}, {W * 3.6666f / 10, 50}, {W * 6.3333f / 10, 20}, {W * 9 / 10, 50}};
    for (int i = 0; i < 4; ++i) {
        qv::armature::Armature* a = qv::armature::Armature::create("skilled_3_1");
        a->setScale(1.5f);
        a->getAnimation()->setSpeedScale(0.3f);
        a->setVisible(false);
        a->setPosition(at[i]);
        a->getAnimation()->setMovementEventCallFunc(
            [this](qv::armature::Armature* arm, qv::armature::MovementEventType t, const std::string& id) {
                onSkillScreenAnimationEvent(arm, t, id);
            });
        addChild(a, 888);
        skillScreens[i] = a;
    }
}

// Restarts the first movement of each effect. The armatures are kept between uses, so skill 3 can
// play them again, and after removeSkillScreen the empty slots are skipped.
void FightScene::playSkillScreen() {
    for (qv::armature::Armature* a : skillScreens) {
        if (!a) continue;
        a->setVisible(true);
        a->getAnimation()->playWithIndex(0);
    }
}

void FightScene::removeSkillScreen() {
    // The slots are cleared through the reference, because a removed armature may be destroyed and
    // playSkillScreen must not find the old pointer. A second call then finds only nulls.
    for (auto*& a : skillScreens) {
        if (a) a->removeFromParent();
        a = nullptr;
    }
}

void FightScene::onSkillScreenAnimationEvent(qv::armature::Armature* a, qv::armature::MovementEventType type,
                                             const std::string& id) {
    if (type == qv::armature::COMPLETE && id == "skille_3_1" && a) a->setVisible(false);
}

// Second half of a skill start. onButtonTouch played the movement and paused the fight; its end
// hides the caster, resumes the fight, lets the hero act and starts the cool-down. Other event
// types, such as the start of a movement, are ignored.
void FightScene::onSkillUIAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                         const std::string& id) {
    if (type != qv::armature::COMPLETE || !isCurrent()) return;
    if (skillCaster) skillCaster->setVisible(false);
    if (!hero) return;
    // These names must match the ones onButtonTouch chooses. A name known to only one side would
    // leave the fight paused after the start animation, with no skill played.
    if (id == "fdz_bianfubiao") {
        gameResume();
        hero->playSkill1();
        skillCoolHandler(hud.skill1Button);
    } else if (id == "fdz_kuangbao") {
        gameResume();
        hero->playSkill2();
        skillCoolHandler(hud.skill2Button);
    } else if (id == "fdz_leitingzhinu") {
        gameResume();
        hero->playSkill3();
        playSkillScreen();
        skillCoolHandler(hud.skill3Button);
    }
}

// Acts on the touch going down, so one press counts once however long it is held. Skill tags do
// not follow skill numbers: 14 is skill 1, 15 is skill 2 and 13 is skill 3.
void FightScene::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    if (type != qv::ui::TouchEventType::BEGAN || !isCurrent()) return;
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w || !hero) return;
    const int tag = w->getTag();
    // A dead rider casts nothing: the defeat panel is already on its way.
    if (hero->dead && (tag == 13 || tag == 14 || tag == 15 || tag == 16 || tag == 17)) return;
    switch (tag) {
        case 13:
        case 14:
        case 15: {
            if (hero->locked) return;
            // For skills 2 and 3 a press while the flag is unset only makes the two setSkillJihuo
            // calls and returns, so that press casts nothing. Skill 1 has no such flag.
            if ((tag == 15 && !skill2_jihuo) || (tag == 13 && !skill3_jihuo)) {
                DataManager::setSkillJihuo(1);
                DataManager::setSkillJihuo(2);
                return;
            }
            // Without its animation the skill could never start: the caster must be able to finish.
            if (!skillCaster) return;
            const char* movement = tag == 14   ? "fdz_bianfubiao"
                                   : tag == 15 ? "fdz_kuangbao"
                                               : "fdz_leitingzhinu";
            // The pause below is lifted when this movement ends. A movement that does not exist
            // would never report its end, so the check has to come before the pause.
            if (!skillCaster->getAnimation()->hasMovement(movement)) {
                qv::log("FightScene: skill start %s missing, skill not started", movement);
                return;
            }
            // Changed only after the checks above have passed, so a refused press leaves the
            // hero's state as it was.
            hero->skillReady = false;
            skillCaster->setVisible(true);
            skillCaster->getAnimation()->play(movement);
            MusicPlay::play(MUSIC_START_SKILL);
            gamePause();
            break;
        }
        case 16:
            if (!hero->locked) hero->setState(HS_ATTACK);
            break;
        case 17:
            // Other values leave before the cool-down starts, so the gun button stays touchable
            // for them.
            if (motoType != 1 && motoType != 2) return;
            hero->setGunState(GUN_FIRE);
            skillCoolHandler(hud.gunButton);
            break;
        case 60:
            bottleUse();
            break;
        case 61:
            bottleCancel();
            break;
        case 2037:
            onTalkPanelTouch(sender, type);
            break;
        default:
            break;
    }
}

// Switches the button off and runs a sweep from 100 to 0 over the cool-down time. The end of the
// sweep calls btnBigAttackAllowClick, which switches the button on again, so the two methods must
// know the same tags.
void FightScene::skillCoolHandler(qv::ui::Widget* b) {
    if (!b) return;
    b->setTouchEnabled(false);
    float seconds = 0;
    qv::ProgressTimer* overlay = nullptr;
    switch (b->getTag()) {
        case 14:
            seconds = (float)SkillData[0].CD;
            overlay = hud.coolDownOverlays[0];
            break;
        case 15:
            seconds = (float)SkillData[1].CD;
            overlay = hud.coolDownOverlays[1];
            break;
        case 13:
            seconds = (float)SkillData[2].CD;
            overlay = hud.coolDownOverlays[2];
            break;
        case 17:
            seconds = 8;
            overlay = hud.coolDownOverlays[3];
            break;
        default:
            return;
    }
    if (overlay) {
        // A sweep still running from before would otherwise reach its own callback and give the
        // button back too early.
        overlay->stopAllActions();
        overlay->setScale(1.0f);
        overlay->setVisible(true);
        overlay->setPosition(b->getPosition());
        // One step above the button, so the sweep is drawn over it and not behind it.
        overlay->setLocalZOrder(b->getLocalZOrder() + 1);
        overlay->setType(qv::ProgressTimer::Type::RADIAL);
        overlay->setPercentage(100);
        qv::Node* o = overlay;
        // The sequence runs the callback only once the sweep has reached 0. For the gun that is 8
        // seconds, with the sweep at 50 after 4.
        overlay->runAction(qv::Sequence::create(
            {qv::ProgressTo::create(seconds, 0),
             qv::CallFuncN::create([this, o, b](qv::Node*) { btnBigAttackAllowClick(o, b); })}));
    }
    // The gun stops after 5 seconds but its button comes back after 8, which leaves 3 seconds
    // without fire. The key lets this timer be cancelled by name.
    if (b->getTag() == 17) scheduleOnce([this](float dt) { motoGunStopShoot(dt); }, 5.0f, kGunStopKey);
}

void FightScene::btnBigAttackAllowClick(qv::Node* overlay, qv::ui::Widget* b) {
    if (!b) return;
    switch (b->getTag()) {
        case 13:
            if (overlay) overlay->setVisible(false);
            b->setTouchEnabled(true);
            // Skill 3 lasts as long as its cool-down for the hero: the end state is set first,
            // then the hero goes back to moving.
            if (hero) {
                hero->setState(HS_SKILL3_END);
                hero->setState(HS_MOVE);
            }
            break;
        case 15:
            if (overlay) overlay->setVisible(false);
            b->setTouchEnabled(true);
            break;
        case 14:
            // The skill 1 button starts out hidden. If it is hidden when its cool-down ends, it is
            // not made touchable here.
            if (!hud.skill1Button || !hud.skill1Button->isVisible()) return;
            if (overlay) overlay->setVisible(false);
            b->setTouchEnabled(true);
            break;
        case 17:
            if (overlay) overlay->setVisible(false);
            b->setTouchEnabled(true);
            // Shooting is ended here too, whether or not the 5-second timer has already done it,
            // so the gun is not still firing when the button can be pressed again.
            heroStopShoot();
            break;
        default:
            break;
    }
}

// --- weapons -------------------------------------------------------------------------------------

void FightScene::updateWeaponIcon() {
    // The row is the current weapon. The columns are the main weapon button and the two choice
    // buttons. With weapon 1 the main button shows dao2 and the choices show dao1 and dao3, so
    // each row holds every image once.
    static const char* const images[3][3] = {
        {"ui_zhandou_dao1.png", "ui_zhandou_dao2.png", "ui_zhandou_dao3.png"},
        {"ui_zhandou_dao2.png", "ui_zhandou_dao1.png", "ui_zhandou_dao3.png"},
        {"ui_zhandou_dao3.png", "ui_zhandou_dao2.png", "ui_zhandou_dao1.png"}};
    // A weapon number outside 0 to 2 falls back to row 0, which keeps the table access in range.
    const int w = weapon >= 0 && weapon <= 2 ? weapon : 0;
    setButtonImage(hud.weaponButton, images[w][0]);
    setButtonImage(hud.weapon2Button, images[w][1]);
    setButtonImage(hud.weapon3Button, images[w][2]);
}

// Values other than 1 and 2 select weapon 0. Unlike a skill press, a choice whose flag is unset
// still goes through after the setWeaponJihuo calls. The icon, the hero's skin and the walk follow
// from the new value, so weapon is set first.
void FightScene::changeWeapon(int w) {
    if ((w == 1 && !weapon2_jihuo) || (w == 2 && !weapon3_jihuo)) {
        DataManager::setWeaponJihuo(1);
        DataManager::setWeaponJihuo(2);
    }
    weapon = (w == 1 || w == 2) ? w : 0;
    updateWeaponIcon();
    for (qv::ui::Widget* b : {hud.weapon2Button, hud.weapon3Button}) {
        if (!b) continue;
        b->setVisible(false);
        b->setTouchEnabled(false);
    }
    if (hero) hero->changeSkin(weapon == 1 ? SKIN_DAO2 : weapon == 2 ? SKIN_DAO3 : SKIN_DAO1);
    continueWalk();
}

// --- blood-bottle panel --------------------------------------------------------------------------

bool FightScene::isBottlePanelVisible() const { return hud.bottlePanel && hud.bottlePanel->isVisible(); }

void FightScene::openBottlePanel() {
    // bottleUse and bottleCancel do nothing unless this is set. It also has to be set before the
    // direct bottleUse call at the end of this method.
    inUI = true;
    if (hud.bottlePanel) {
        hud.bottlePanel->setTouchEnabled(true);
        hud.bottlePanel->setVisible(true);
    }
    if (hud.bottleUseButton) hud.bottleUseButton->setTouchEnabled(true);
    requestXuepingPannelFocus(hud.bottleUseButton);
    if (hud.bottlePanelCount) hud.bottlePanelCount->setString(IntToStr(heroXueping));
    hud.bottleKeysDown.clear();
    // Without the panel in the layout the player could never answer: take the bottle at once.
    if (!hud.bottlePanel) {
        qv::log("FightScene: no blood-bottle panel, the bottle is drunk at once");
        bottleUse();
    }
}

// Null clears the focus but leaves the frame where it was. The callers that pass null have hidden
// the panel just before.
void FightScene::requestXuepingPannelFocus(qv::ui::Widget* b) {
    hud.bottleFocused = b;
    if (b && hud.bottleFocusFrame) hud.bottleFocusFrame->setPosition(b->getPosition());
}

// Closing the panel clears inUI, so a second press finds it false and returns. One opening
// therefore costs at most one bottle.
void FightScene::bottleUse() {
    if (!inUI || !hero) return;
    // Written through at once: a bottle drunk in a fight that is then quit stays drunk.
    DataManager::setHeroXueping(std::max(0, heroXueping - 1));
    refreshHeadLabels();
    setHealthPercent(100);
    if (bottleImage) {
        // Stops a shake still in progress, so that two shakes do not move the image at the same
        // time.
        bottleImage->stopAllActions();
        bottleImage->runAction(ShakeAction::create(0.5f, 20));
    }
    if (hurtOverlay) {
        hurtOverlay->setVisible(true);
        hurtOverlay->getAnimation()->playWithIndex(0);
    }
    inUI = false;
    if (hud.bottlePanel) {
        hud.bottlePanel->setVisible(false);
        hud.bottlePanel->setTouchEnabled(false);
    }
    if (hud.bottleUseButton) hud.bottleUseButton->setTouchEnabled(false);
    requestXuepingPannelFocus(nullptr);
    hero->chiXuePing();
    // Level and scene are packed into one number: level 2 with flashScene 1 gives 8. The numbers
    // stay distinct as long as currentLevel takes no more than six different values.
    JavaCall::uploadDataPointTwo(20, currentLevel + flashScene * 6);
    bottlesUsed += 1;
}

// Refusing the bottle is defeat. The hero is marked dead before the failure layer opens, so
// onButtonTouch already turns away attack, skill and gun presses. Clearing inUI keeps a late press
// on the use button from reviving him.
void FightScene::bottleCancel() {
    if (!inUI || !hero) return;
    heroStopShoot();
    setHealthPercent(0);
    hero->dead = true;
    inUI = false;
    if (hud.bottlePanel) {
        hud.bottlePanel->setVisible(false);
        hud.bottlePanel->setTouchEnabled(false);
    }
    if (hud.bottleUseButton) hud.bottleUseButton->setTouchEnabled(false);
    requestXuepingPannelFocus(nullptr);
    openFailureLayer();
}

// --- talk ----------------------------------------------------------------------------------------

bool FightScene::isTalkPanelVisible() const { return talking && hud.talkPanel && hud.talkPanel->isVisible(); }

void FightScene::intoTalk() {
    const TalkRecord& t = currentTalk();
    if (t.MAX < 1) {
        talking = false;
        return;
    }
    // Looked up before anything is frozen. Enemies are released in outTalk, which is reached by
    // touching this panel.
    qv::ui::Widget* panel = find(hud.uiWidgetRoot, "Panel_Talk");
    if (!panel) {
        // Without the panel the talk could never be closed: the fight starts at once.
        talking = false;
        return;
    }
    talking = true;
    // Covers the enemies in the list at this moment; one added later during the talk is not frozen
    // by this loop.
    for (Enemy* e : enemies) e->talkFrozen = true;
    initTalkPanel(hud.uiRoot);
}

// Expects a talk with at least one line, which intoTalk has checked. The label must exist before
// updateTalkUI, and updateTalkUI must run before the typing starts, because each step uses what
// the one before it stored.
void FightScene::initTalkPanel(qv::Node*) {
    const TalkRecord& t = currentTalk();
    hud.talkLine = 0;
    hud.talkPanel = find(hud.uiWidgetRoot, "Panel_Talk");
    hud.talkBg = find(hud.uiWidgetRoot, "Image_TalkBG");
    if (hud.talkPanel) {
        hud.talkPanel->setTouchEnabled(true);
        hud.talkPanel->setVisible(true);
        hud.talkPanel->addTouchEventListener(
            [this](qv::Ref* sender, qv::ui::TouchEventType type) { onTalkPanelTouch(sender, type); });
        // The panel's own "next" button (tag 2037) sits over it and takes the touch first.
        if (qv::ui::Widget* next = qv::ui::Helper::seekWidgetByTag(hud.talkPanel, 2037))
            next->addTouchEventListener(
                [this](qv::Ref* sender, qv::ui::TouchEventType type) { onButtonTouch(sender, type); });
    }
    // The layout's portrait and name are the rider's; enemies' lines replace them line by line.
    hud.talkHead = find(hud.uiWidgetRoot, "Image_TalkHead");
    hud.talkName = dynamic_cast<qv::ui::Text*>(find(hud.uiWidgetRoot, "Label_TalkName"));
    // Saved before updateTalkUI runs, since an enemy's line overwrites the label and the rider's
    // next line needs the name back.
    if (hud.talkName) hud.riderName = hud.talkName->getString();
    // Created with the whole first line, which updateTalkUI then cuts to one character. The 360 by
    // 100 box sets the width at which lines wrap.
    hud.talkLabel =
        qv::Label::createWithSystemFont(t.TEXT[0], "Arial", 22, qv::Size(360, 100), qv::TextHAlignment::LEFT);
    // With the anchor at the lower left, the position below is the corner of the text box and not
    // its middle.
    hud.talkLabel->setAnchorPoint(qv::Vec2(0, 0));
    hud.talkLabel->setColor(qv::Color3B(255, 255, 255));
    hud.talkLabel->setPosition(400, 20);
    // The child with tag 10005 is preferred as parent, and uiRoot itself stands in when there is
    // none.
    hud.talkLabelParent = hud.uiRoot ? hud.uiRoot->getChildByTag(10005) : nullptr;
    if (!hud.talkLabelParent) hud.talkLabelParent = hud.uiRoot;
    hud.talkLabelParent->addChild(hud.talkLabel, 2);
    updateTalkUI(hud.talkLine);
    startTalkStringTyping();
}

// Prepares one line: the wrapping is worked out once from the full text and kept in
// hud.talkWrapped for the typing ticks, the first character is shown, and the speaker is set.
void FightScene::updateTalkUI(int line) {
    const TalkRecord& t = currentTalk();
    // kTalkLines bounds both the text and the role of a line, so an index outside it is dropped
    // before either is read.
    if (!hud.talkLabel || line < 0 || line >= kTalkLines) return;
    hud.talkWrapped = TalkTyping::wrapped(*hud.talkLabel, t.TEXT[line]);
    hud.talkLabel->setString(TalkTyping::firstCharsWrapped(t.TEXT[line], hud.talkWrapped, 1));
    showTalkSpeaker(TalkSpeaker::forRole(t.ROLE[line]));
}

// The rider's head and the enemy portrait share one place, and one of them is shown at a time. The
// portrait is made once and kept; for later enemy lines only its figure changes.
void FightScene::showTalkSpeaker(const TalkSpeaker& who) {
    hud.talkSpeakerKind = who.kind;
    if (hud.talkName) hud.talkName->setString(who.isRider() ? hud.riderName : who.name);
    // The enemy's portrait takes the rider portrait's place and size, made on its first line.
    if (!who.isRider() && !hud.talkPortrait && hud.talkHead && hud.talkHead->getParent()) {
        const qv::Size size = hud.talkHead->getContentSize();
        // A mirrored head has a negative scale, so the absolute value is taken. A head of 120 by
        // 100 with scale -1 across and 1 up gives min(120, 100) / 2 = 50; without it the radius
        // would be -60.
        const float radius = std::min(size.width * std::fabs(hud.talkHead->getScaleX()),
                                      size.height * std::fabs(hud.talkHead->getScaleY())) /
                             2;
        hud.talkPortrait = TalkPortrait::create(radius);
        hud.talkPortrait->setPosition(hud.talkHead->getPosition());
        // Same parent and same z-order as the head, so the position copied above means the same
        // spot.
        hud.talkHead->getParent()->addChild(hud.talkPortrait, hud.talkHead->getLocalZOrder());
    }
    if (hud.talkPortrait) {
        hud.talkPortrait->setVisible(!who.isRider());
        if (!who.isRider()) hud.talkPortrait->showFigure(who.figure);
    }
    // If no portrait could be made, the rider's head stays visible even on an enemy's line, so the
    // place is not left empty.
    if (hud.talkHead) hud.talkHead->setVisible(who.isRider() || !hud.talkPortrait);
}

void FightScene::startTalkStringTyping() {
    hud.typing = true;
    // Starts at 1 because updateTalkUI has already put the first character on the label.
    hud.typedChars = 1;
    schedule([this](float dt) { updateTalkStringTyping(dt); }, TalkTyping::kInterval, kTalkTypingKey);
}

// One tick shows one more character: with 1 typed, the first tick shows 2 and stores 2. When the
// line is complete the callback cancels itself and typing turns false, which makes the next touch
// move on.
void FightScene::updateTalkStringTyping(float) {
    // Paused under the pause panel, the line waits where it is.
    if (fightPaused) return;
    const TalkRecord& t = currentTalk();
    if (hud.talkLine < 0 || hud.talkLine >= kTalkLines || !hud.talkLabel) {
        hud.typing = false;
        unschedule(kTalkTypingKey);
        return;
    }
    const std::string& line = t.TEXT[hud.talkLine];
    const int n = hud.typedChars;
    hud.typedChars = n + 1;
    hud.talkLabel->setString(TalkTyping::firstCharsWrapped(line, hud.talkWrapped, n + 1));
    if (TalkTyping::typedOut(line, hud.typedChars)) {
        hud.typing = false;
        unschedule(kTalkTypingKey);
    }
}

// The first touch during typing only completes the line; a touch after that goes to the next one.
// It is reached from the panel's own listener and from onButtonTouch for tag 2037.
void FightScene::onTalkPanelTouch(qv::Ref*, qv::ui::TouchEventType type) {
    if (type != qv::ui::TouchEventType::BEGAN || !talking || fightPaused) return;
    const TalkRecord& t = currentTalk();
    if (hud.typing) {
        if (hud.talkLabel && hud.talkLine >= 0 && hud.talkLine < kTalkLines)
            hud.talkLabel->setString(t.TEXT[hud.talkLine]);
        hud.typing = false;
        unschedule(kTalkTypingKey);
        return;
    }
    hud.talkLine += 1;
    if (hud.talkLine >= t.MAX || hud.talkLine >= kTalkLines) {
        outTalk();
    } else {
        updateTalkUI(hud.talkLine);
        startTalkStringTyping();
    }
}

// Undoes what intoTalk and initTalkPanel set up: touch and panel off, label gone, typing
// cancelled, enemies released. The hero is set moving last, once the talk state is cleared.
void FightScene::outTalk() {
    if (hud.talkPanel) {
        hud.talkPanel->setTouchEnabled(false);
        hud.talkPanel->setVisible(false);
    }
    if (hud.talkLabel) {
        hud.talkLabel->setVisible(false);
        hud.talkLabel->removeFromParent();
        // The removed label may be destroyed, so the pointer is cleared. updateTalkUI and the
        // typing tick test it, and the next talk creates a new one.
        hud.talkLabel = nullptr;
    }
    unschedule(kTalkTypingKey);
    hud.typing = false;
    talking = false;
    for (Enemy* e : enemies) e->talkFrozen = false;
    if (hero) hero->setState(HS_MOVE);
}
