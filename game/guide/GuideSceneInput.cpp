// The tutorial's input and events: keys, control and talk touches, the joystick picture, the exit
// box and the weapon panel, the talks with their typing, the scripted hits from the rider's
// animation events, enemy deaths, the gun's shots and the ride-off at the end.
#include <algorithm>

#include "action/Actions.h"
#include "screenkit/MsgboxGlobals.h"
#include "screenkit/MsgboxLayer.h"
#include "screenkit/MusicPlay.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "director/Director.h"
#include "event/Event.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/Enemy.h"
#include "fight/FightGlobals.h"
#include "fight/HeroShotBuilder.h"
#include "fight/Hero.h"
#include "fight/HitTest.h"
#include "fight/ShakeAction.h"
#include "fight/TalkTyping.h"
#include "guide/GuideScene.h"
#include "screenkit/KeyCodeHelper.h"
#include "progress/ProgressStore.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"
#include "ui/Widget.h"

namespace {
// Names under which the typing and gun timers are scheduled; unscheduling by the same name stops
// that one timer and leaves the scene's others running.
const char* const kTypingKey = "guideTyping";
const char* const kShootKey = "guideShoot";
// Tags let a running ride or shake be found and stopped before a new one starts, so two never run
// at once.
constexpr int kRideTag = 0x6a01;
constexpr int kShakeTag = 0x6a02;

// Lines count from 0 to 2. The static empty string gives every other number something lasting to
// refer to, since the result is a reference.
const std::string& talkText(const GuideTalk& t, int line) {
    static const std::string none;
    switch (line) {
        case 0:
            return t.TEXT1;
        case 1:
            return t.TEXT2;
        case 2:
            return t.TEXT3;
        default:
            return none;
    }
}

// The talk each talk stage opens (0-based into the tutorial's talks) and the stage after it.
int talkOf(GuideType s) {
    // A stage without a talk gives -1, which intoTalk raises to 0 before using it as an index.
    switch (s) {
        case ATTACK_GUIDE_TALK:
            return 0;
        case CHANGEWEAPON_GUIDE_TALK:
            return 1;
        case SHOULIJIAN_GUIDE_TALK:
            return 3;
        case FINAL_GUIDE_TALK:
            return 5;
        case GUIDE_END_TALK:
            return 6;
        default:
            return -1;
    }
}

// Nothing here hides the effect again: that happens when the blast's COMPLETE event reaches
// onHeroAnimationEvent or onEnemyAnimationEvent.
void showEffect(qv::armature::Armature* a, const char* movement) {
    if (!a) return;
    a->setVisible(true);
    a->getAnimation()->play(movement);
}

// A scripted finishing blow: every living enemy falls dead, bursts and is thrown back along the
// road. With `shaker` (the skill's blow), that node shakes once for each of them.
void throwAllBack(const std::vector<Enemy*>& enemies, float width, qv::Node* shaker) {
    for (Enemy* e : enemies) {
        // An enemy already marked dead is passed over, so a second blow neither restarts its death
        // nor shakes the screen for it again.
        if (e->dead) continue;
        e->dead = true;
        if (e->bodyAnimation) {
            // The fall plays at half speed. Its COMPLETE event is what starts the fade in
            // onEnemyAnimationEvent and, after that, the removal from the list.
            e->bodyAnimation->setSpeedScale(0.5f);
            e->bodyAnimation->play("dead");
        }
        showEffect(e->blastArmature, "blast_small");
        // With a width of 960 the enemy slides 640 to the left in 2.5 seconds.
        e->runAction(qv::MoveBy::create(2.5f, qv::Vec2(-width * 2 / 3, 0)));
        if (shaker) shaker->runAction(ShakeAction::create(0.5f, 20));
    }
}
}  // namespace

// --- keys ----------------------------------------------------------------------------------------

void GuideScene::onKeyReleased(int key, qv::Event*) {
    // While the exit box is up its answer is awaited by checkExitBox, so the tutorial takes no key
    // at all, not even a second Back.
    if (leaving || exitBox) return;
    // Back asks before quitting, in every stage but the one that teaches it.
    if (KeyCodeHelper::isBackKeyCode(key) && stage != CHANGEWEAPON_GUIDE1) {
        openExitBox();
        return;
    }
    // An open talk swallows every key but OK. This stands before the stageEntered test, so a talk
    // can be advanced even while that flag is still unset.
    if (isTalkPanelVisible()) {
        if (KeyCodeHelper::isOkKeyCode(key)) advanceTalk();
        return;
    }
    if (!stageEntered) return;
    const bool ok = KeyCodeHelper::isOkKeyCode(key), right = KeyCodeHelper::isRightKeyCode(key);
    const bool panelShown = weaponPanel && weaponPanel->isVisible();
    switch (stage) {
        case ATTACK_GUIDE_1:
            if (right) {
                // The lesson is passed by key, so the joystick is closed to touches before the
                // stage changes.
                joystickTouchable = false;
                setStage(ATTACK_GUIDE_WALK);
            }
            break;
        case ATTACK_GUIDE_2:
        case CHANGEWEAPON_GUIDE3:
            // OK is passed on as a press of the button itself, so key and touch go through the
            // same checks in onButtonTouch. A missing button arrives there as null and is dropped.
            if (ok) onButtonTouch(attackButton, qv::ui::TouchEventType::BEGAN);
            break;
        case CHANGEWEAPON_GUIDE1:
            // The hint says "press OK"; Back, which opens this panel in a fight, works as well.
            if (ok || KeyCodeHelper::isBackKeyCode(key)) openWeaponPanel();
            break;
        case CHANGEWEAPON_GUIDE_PANEL:
            if (right && panelShown) {
                // The panel is told of the step while the stage is still the old one; OK then
                // takes the weapon in the CHANGEWEAPON_GUIDE2 case.
                weaponPanel->guideWithType(CHANGEWEAPON_GUIDE_PANEL);
                setStage(CHANGEWEAPON_GUIDE2);
            }
            break;
        case CHANGEWEAPON_GUIDE2:
            // With the panel (reached by keys) or with the weapon buttons (reached by touch):
            // OK takes the weapon the hint shows either way.
            if (ok) onButtonTouch(weapon3Button, qv::ui::TouchEventType::BEGAN);
            break;
        case SHOULIJIAN_GUIDE:
            if (ok) onButtonTouch(skill2Button, qv::ui::TouchEventType::BEGAN);
            break;
        default:
            break;
    }
}

// --- control touches -----------------------------------------------------------------------------

void GuideScene::onButtonTouch(qv::Ref* sender, qv::ui::TouchEventType type) {
    // Only the start of a touch counts, so one tap acts once and its later move and end events do
    // nothing.
    if (type != qv::ui::TouchEventType::BEGAN || leaving || frozen || !stageEntered) return;
    auto* w = dynamic_cast<qv::ui::Widget*>(sender);
    if (!w) return;
    switch (w->getTag()) {
        case 16:  // "Button_Attack"
            if (stage == ATTACK_GUIDE_2) setStage(ATTACK_FIGHT);
            if (stage == CHANGEWEAPON_GUIDE3) setStage(CHANGEWEAPON_FIGHT);
            break;
        case 26:  // "Button_Weapon"
            // Outside its own lesson the button has no effect, so a stray tap cannot skip or
            // repeat a step.
            if (stage != CHANGEWEAPON_GUIDE1) return;
            // The touch route: the weapon buttons themselves are shown in place of the panel, and
            // weaponPanel stays null through the next step.
            for (qv::ui::Widget* b : {weapon2Button, weapon3Button}) {
                if (!b) continue;
                b->setVisible(true);
                b->setTouchEnabled(true);
            }
            setStage(CHANGEWEAPON_GUIDE2);
            break;
        case 31:  // "Button_W3"
            if (stage != CHANGEWEAPON_GUIDE2) return;
            // The panel exists only when this step was reached by keys. It gets its last call
            // before it is removed, and the pointer is cleared because removal may free it.
            if (weaponPanel) {
                weaponPanel->guideWithType(CHANGEWEAPON_GUIDE2);
                weaponPanel->removeFromParent();
                weaponPanel = nullptr;
            }
            // Weapons count from 0 here, so 2 is the third blade, the same one checkWeaponPanel
            // gives.
            changeWeapon(2);
            setStage(CHANGEWEAPON_GUIDE3);
            break;
        case 15:  // "Button_BigAttack2"
            if (stage != SHOULIJIAN_GUIDE) return;
            if (skillCaster) {
                skillCaster->setVisible(true);
                skillCaster->getAnimation()->play("fdz_kuangbao");
            }
            MusicPlay::play(MUSIC_START_SKILL);
            // The pause lasts until onSkillUIAnimationEvent sees the cast complete and calls
            // gameResume.
            gamePause();
            // The stage must be SHOULIJIAN_CAST before the fallback below runs, since
            // onSkillUIAnimationEvent moves on to the fight only from that stage.
            setStage(SHOULIJIAN_CAST);
            // Without its animation the cast could never end: the skill follows at once.
            if (!skillCaster || !skillCaster->getAnimation()->hasMovement("fdz_kuangbao")) {
                qv::log("GuideScene: skill start fdz_kuangbao missing");
                onSkillUIAnimationEvent(skillCaster, qv::armature::COMPLETE, "fdz_kuangbao");
            }
            break;
        default:
            break;
    }
}

void GuideScene::openWeaponPanel() {
    if (weaponPanel) return;
    // Clears any earlier answer, so that checkWeaponPanel cannot take it for this panel's.
    changeResult = 0;
    weaponPanel = ChangeWeaponLayer::create();
    if (!weaponPanel) return;
    // The panel leaves its keys to the tutorial, which steers its focus.
    weaponPanel->keysLocked = true;
    addChild(weaponPanel, 9999);
    setStage(CHANGEWEAPON_GUIDE_PANEL);
}

// The weapon panel was answered by a touch on it (its keys are the tutorial's): the third blade
// is what the stage asks for; anything else shows the weapon step again.
void GuideScene::checkWeaponPanel() {
    // The panel answers by hiding itself: as long as it is visible there is nothing to read yet.
    if (!weaponPanel || weaponPanel->isVisible()) return;
    // The answer is copied and cleared before the stage changes, so it is used once only.
    const int result = changeResult;
    changeResult = 0;
    weaponPanel->removeFromParent();
    weaponPanel = nullptr;
    if (result == 6) {
        changeWeapon(2);
        setStage(CHANGEWEAPON_GUIDE3);
    } else {
        // The hints of the abandoned step go first, then the weapon lesson starts over from its
        // first step.
        hideHints();
        setStage(CHANGEWEAPON_GUIDE1);
    }
}

// --- joystick picture ----------------------------------------------------------------------------

bool GuideScene::onJoystickBegan(qv::Touch* touch) {
    if (!touch || leaving || frozen || !joystickTouchable || !stageEntered) return false;
    const qv::Vec2 p = touch->getLocation();
    // Only touches within the circle around the joystick's centre are taken; a touch exactly on
    // the rim still counts.
    if (p.distance(joystickCentre) > joystickRadius) return false;
    joystickHeld = true;
    // Touches come in scene-wide coordinates while a node's position is relative to its parent,
    // hence the conversion.
    if (joystickKnob)
        joystickKnob->setPosition(joystickKnob->getParent() ? joystickKnob->getParent()->convertToNodeSpace(p)
                                                            : p);
    // Putting a finger on the joystick is enough to pass this lesson; no drag is needed. Closing
    // the joystick first keeps another touch from repeating the step.
    if (stage == ATTACK_GUIDE_1) {
        joystickTouchable = false;
        setStage(ATTACK_GUIDE_WALK);
    }
    return true;
}

void GuideScene::onJoystickMoved(qv::Touch* touch) {
    if (!touch || !joystickHeld || !joystickKnob) return;
    qv::Vec2 p = touch->getLocation();
    const qv::Vec2 d = p - joystickCentre;
    // Keeps the knob inside the ring while the finger may wander out. With a radius of 50, a
    // finger 120 to the right of the centre leaves the knob 50 to the right. The second test keeps
    // a zero vector from being normalized.
    if (d.length() > joystickRadius && d.length() > 0) p = joystickCentre + d.normalized() * joystickRadius;
    joystickKnob->setPosition(joystickKnob->getParent() ? joystickKnob->getParent()->convertToNodeSpace(p)
                                                        : p);
}

// The knob springs back to the base. The base's position is copied unconverted, so both nodes need
// the same parent coordinates.
void GuideScene::onJoystickEnded(qv::Touch*) {
    joystickHeld = false;
    if (joystickKnob && joystickBase) joystickKnob->setPosition(joystickBase->getPosition());
}

// --- exit box ------------------------------------------------------------------------------------

void GuideScene::openExitBox() {
    qv::log("GuideScene::keyBackClicked");
    if (exitBox) return;
    qv::Node* parent = parentScene ? (qv::Node*)parentScene : getParent();
    if (!parent) return;
    // 3 stands until the box gives an answer; checkExitBox quits only on a result of 1 together
    // with type 1, so both are set before the box exists.
    msgResult = 3;
    msgType = 1;
    exitBox = MsgboxLayer::create();
    if (!exitBox) return;
    // Our own reference keeps the box alive whatever its parent does with it, so checkExitBox can
    // still ask whether it is visible. It is given back there.
    exitBox->retain();
    parent->addChild(exitBox, 11);
    setFrozen(true);
}

// Polls the box, which reports its answer by becoming invisible. Anything but a confirmed quit
// closes the box and lets the tutorial run on.
void GuideScene::checkExitBox() {
    if (!exitBox || exitBox->isVisible()) return;
    // The answer is read before msgResult is reset on the next line.
    const bool quit = msgResult == 1 && msgType == 1;
    msgResult = 3;
    exitBox->removeFromParent();
    exitBox->release();
    exitBox = nullptr;
    if (quit) {
        // Set before saving and ending, so that late touches, keys and animation events find the
        // scene leaving and return. The scene also stays frozen on this path.
        leaving = true;
        ProgressStore::savingHeroData();
        qv::Director::getInstance()->end();
        return;
    }
    setFrozen(false);
}

// --- talks ---------------------------------------------------------------------------------------

bool GuideScene::isTalkPanelVisible() const { return talking && talkPanel && talkPanel->isVisible(); }

// Opens the talk that belongs to the current stage at its first line, so the stage must be set
// before this is called.
void GuideScene::intoTalk() {
    talkIndex = std::max(0, talkOf(stage));
    talkLine = 0;
    talking = true;
    // Every talk shows its panel, the first one too: it is what the player touches to go on.
    if (talkPanel) {
        talkPanel->setVisible(true);
        talkPanel->setTouchEnabled(true);
    }
    // The label is made once, at the first talk, and reused: outGuideTalk only hides it.
    if (!talkLabel) {
        talkLabel =
            qv::Label::createWithSystemFont("", "Arial", 22, qv::Size(360, 100), qv::TextHAlignment::LEFT);
        talkLabel->setAnchorPoint(qv::Vec2(0, 0));
        talkLabel->setColor(qv::Color3B(255, 255, 255));
        talkLabel->setPosition(400, 20);
        // Prefers the child with tag 10005, then the UI root, then the scene itself, so the text
        // finds a parent even if the layout lacks that child.
        qv::Node* parent = uiRoot ? uiRoot->getChildByTag(10005) : nullptr;
        if (!parent) parent = uiRoot ? uiRoot : this;
        parent->addChild(talkLabel, 2);
    }
    talkLabel->setVisible(true);
    const std::string& line = talkText(GuideData.talk(talkIndex), 0);
    // The first character shows at once and the timer adds the rest. The wrapping is worked out
    // from the whole line, not from the part typed so far, and the timer reuses it.
    typedChars = 1;
    talkWrapped = TalkTyping::wrapped(*talkLabel, line);
    talkLabel->setString(TalkTyping::firstCharsWrapped(line, talkWrapped, typedChars));
    // A line that is finished with its first character needs no timer, so the next touch goes
    // straight on.
    typing = !TalkTyping::typedOut(line, typedChars);
    if (typing) schedule([this](float dt) { updateTalkTyping(dt); }, TalkTyping::kInterval, kTypingKey);
    // Without a panel nobody could end the talk: it ends at once.
    if (!talkPanel) outGuideTalk();
}

void GuideScene::updateTalkTyping(float) {
    // The timer keeps ticking while the scene is frozen but counts nothing, so typing resumes at
    // the same character once the exit box is gone.
    if (frozen) return;
    const std::string& line = talkText(GuideData.talk(talkIndex), talkLine);
    typedChars += 1;
    if (talkLabel) talkLabel->setString(TalkTyping::firstCharsWrapped(line, talkWrapped, typedChars));
    // The last character ends the timer; with typing false the next touch moves to the following
    // line instead of completing this one.
    if (TalkTyping::typedOut(line, typedChars)) {
        typing = false;
        unschedule(kTypingKey);
    }
}

void GuideScene::onTalkPanelTouch(qv::Ref*, qv::ui::TouchEventType type) {
    if (type != qv::ui::TouchEventType::BEGAN || leaving || frozen || !isTalkPanelVisible()) return;
    advanceTalk();
}

// Shared by the OK key and the panel touch. A line still being typed takes two calls to pass: one
// completes it, the next leaves it.
void GuideScene::advanceTalk() {
    if (!talking) return;
    const GuideTalk& t = GuideData.talk(talkIndex);
    if (typing) {
        // A touch while the line types shows all of it; the next one goes on.
        if (talkLabel) talkLabel->setString(talkText(t, talkLine));
        typing = false;
        unschedule(kTypingKey);
        return;
    }
    talkLine += 1;
    if (talkLine >= std::min(std::max(t.lines, 1), 3)) {
        outGuideTalk();
        return;
    }
    const std::string& line = talkText(t, talkLine);
    typedChars = 1;
    if (talkLabel) {
        talkWrapped = TalkTyping::wrapped(*talkLabel, line);
        talkLabel->setString(TalkTyping::firstCharsWrapped(line, talkWrapped, typedChars));
    }
    typing = !TalkTyping::typedOut(line, typedChars);
    if (typing) schedule([this](float dt) { updateTalkTyping(dt); }, TalkTyping::kInterval, kTypingKey);
}

// Closes the talk completely before the switch, so the next stage begins with no talk open, no
// typing timer and the line counter at 0. Each talk stage then leads to its own lesson or fight,
// and the last one ends the tutorial.
void GuideScene::outGuideTalk() {
    if (talkPanel) {
        talkPanel->setVisible(false);
        talkPanel->setTouchEnabled(false);
    }
    if (talkLabel) talkLabel->setVisible(false);
    unschedule(kTypingKey);
    typing = false;
    talking = false;
    talkLine = 0;
    switch (stage) {
        case ATTACK_GUIDE_TALK:
            setStage(ATTACK_GUIDE_1);
            break;
        case CHANGEWEAPON_GUIDE_TALK:
            setStage(CHANGEWEAPON_GUIDE1);
            break;
        case SHOULIJIAN_GUIDE_TALK:
            setStage(SHOULIJIAN_GUIDE);
            break;
        case FINAL_GUIDE_TALK:
            setStage(FINAL_FIGHT);
            break;
        case GUIDE_END_TALK:
            finishGuide();
            break;
        default:
            break;
    }
}

// --- the rider's animations and scripted hits ----------------------------------------------------

void GuideScene::onHeroAnimationEvent(qv::armature::Armature* a, qv::armature::MovementEventType type,
                                      const std::string& id) {
    if (leaving || !rider) return;
    if (type == qv::armature::START) {
        // The flag keeps a replay of this movement from scheduling the gun a second time; it stays
        // set until heroStopShoot.
        if (id == "moto_attack" && !heroShooting) heroStartShoot();
        return;
    }
    if (type != qv::armature::COMPLETE) return;
    // The blow has two parts: attack_2 runs straight into attack_1, and the rider stays locked
    // until attack_1 is over as well.
    if (id == "attack_2") {
        rider->riderAnimation->play("attack_1");
        MusicPlay::play(MUSIC_HIT);
    } else if (id == "attack_1" || id == "skill_1" || id == "skill_2") {
        rider->locked = false;
        rider->riderAnimation->play("walk");
    } else if (id == "blast_big" || id == "blast_small" || id == "blast_hurt" || id == "blast_penxue") {
        if (a) a->setVisible(false);
    }
}

void GuideScene::onHeroFrameEvent(qv::armature::Bone*, const std::string& evt, int, int) {
    if (leaving) return;
    const float W = visibleSize.width;
    // The blade's hits count only in the two blade fights; in other stages the same swing strikes
    // nobody.
    const bool strikeStage = stage == ATTACK_FIGHT || stage == CHANGEWEAPON_FIGHT;
    // The first hit only wounds: enemies flinch and bleed but are not marked dead, so the
    // finishing hit below still finds them.
    if (strikeStage && evt == "attack-2") {
        MusicPlay::play(MUSIC_MAN_HURT);
        for (Enemy* e : enemies) {
            if (e->dead) continue;
            if (e->bodyAnimation) e->bodyAnimation->play("beaten");
            showEffect(e->blastArmature, "blast_penxue");
        }
    } else if (strikeStage && evt == "attack-1") {
        MusicPlay::play(MUSIC_MAN_DEAD);
        MusicPlay::play(MUSIC_BOOM);
        throwAllBack(enemies, W, nullptr);
    } else if (evt == "skill-2-1") {
        MusicPlay::play(MUSIC_MAN_DEAD);
        // One cry sounds at once above; the repeated delay adds three more, at about 0.18, 0.36
        // and 0.54 seconds.
        auto* again = qv::Sequence::create(
            {qv::DelayTime::create(0.18f), qv::CallFunc::create([] { MusicPlay::play(MUSIC_MAN_DEAD); })});
        runAction(qv::Repeat::create(again, 3));
        MusicPlay::play(MUSIC_BOOM);
        throwAllBack(enemies, W, this);
    }
}

void GuideScene::onSkillUIAnimationEvent(qv::armature::Armature*, qv::armature::MovementEventType type,
                                         const std::string& id) {
    // Also called directly by onButtonTouch when the animation is missing, with a caster that may
    // be null, hence the test below.
    if (type != qv::armature::COMPLETE || id != "fdz_kuangbao" || leaving) return;
    if (skillCaster) skillCaster->setVisible(false);
    gameResume();
    if (stage == SHOULIJIAN_CAST) setStage(SHOULIJIAN_FIGHT);
}

// --- enemies -------------------------------------------------------------------------------------

void GuideScene::onEnemyAnimationEvent(Enemy* e, qv::armature::Armature* a,
                                       qv::armature::MovementEventType type, const std::string& id) {
    if (leaving || type != qv::armature::COMPLETE) return;
    // The enemy is looked up by pointer before anything of it is read, so an event for one no
    // longer in the list is ignored.
    if (std::find(enemies.begin(), enemies.end(), e) == enemies.end()) return;
    if (id == "blast_big" || id == "blast_small" || id == "blast_hurt" || id == "blast_penxue") {
        if (a) a->setVisible(false);
        return;
    }
    // Only the body's own death movement counts; the test for a null body keeps two null pointers
    // from passing as a match.
    if (id != "dead" || a != e->bodyArmature || !e->bodyArmature) return;
    // Fades out, and only then is the death finished.
    e->bodyArmature->runAction(qv::Sequence::create(
        {qv::FadeOut::create(1.0f), qv::CallFunc::create([this, e] { enemyDeathFinish(e); })}));
}

void GuideScene::enemyDeathFinish(Enemy* e) {
    auto it = std::find(enemies.begin(), enemies.end(), e);
    // An enemy already taken out of the list is not finished twice, so its reference is given up
    // only once.
    if (it == enemies.end()) return;
    enemies.erase(it);
    // Removal would stop the very action calling us: the pool frees it after the frame.
    e->autorelease();
    e->removeFromParent();
    // Only the fights end with a death, and only with the group's last one.
    if (!enemies.empty() || leaving) return;
    groupDefeated();
}

// Each fight leads to the next talk. The last one first sends the rider off; its talk follows from
// rideOffArrived.
void GuideScene::groupDefeated() {
    switch (stage) {
        case ATTACK_FIGHT:
            setStage(CHANGEWEAPON_GUIDE_TALK);
            break;
        case CHANGEWEAPON_FIGHT:
            setStage(SHOULIJIAN_GUIDE_TALK);
            break;
        case SHOULIJIAN_FIGHT:
            setStage(FINAL_GUIDE_TALK);
            break;
        case FINAL_FIGHT:
            rideOff();
            break;
        default:
            break;
    }
}

// --- the gun -------------------------------------------------------------------------------------

void GuideScene::heroStartShoot() {
    // One volley every 0.18 seconds, between five and six a second. During a freeze or a cast the
    // timer runs on, but addHeroBullet fires nothing.
    schedule([this](float dt) { addHeroBullet(dt); }, 0.18f, kShootKey);
    heroShooting = true;
}

void GuideScene::heroStopShoot() {
    unschedule(kShootKey);
    heroShooting = false;
    if (rider) rider->setGunState(GUN_IDLE);
}

void GuideScene::addHeroBullet(float) {
    if (!rider || frozen || castPaused || leaving) return;
    // The lent motorbike's volley, whatever bike the player owns.
    for (qv::Sprite* s : HeroShotBuilder::fire(kLentMoto, *rider, visibleSize.width, heroShotBatch,
                                               [this](qv::Node* n) { heroBulletFinished(n); }))
        heroShots.push_back(s);
}

void GuideScene::heroBulletFinished(qv::Node* shot) {
    auto* s = static_cast<qv::Sprite*>(shot);
    auto it = std::find(heroShots.begin(), heroShots.end(), s);
    // A shot that has already been removed after a hit is no longer listed and must not be
    // released again.
    if (it == heroShots.end()) return;
    heroShots.erase(it);
    // Released through the pool rather than at once, because this is called from the end of the
    // shot's own flight.
    s->autorelease();
    s->removeFromParent();
}

void GuideScene::checkHeroBullet() {
    if (heroShots.empty()) return;
    const float W = visibleSize.width;
    const std::vector<qv::Sprite*> spent =
        HitTest::strikeShots(heroShots, enemies, [this, W](qv::Sprite*, Enemy* e) {
            // The enemy's own movement is ended first; otherwise it would go on alongside the
            // throw started below.
            e->stopAllActions();
            e->StopShoot();
            // From here on throwAllBack passes this enemy over, while it stays in the list until
            // its fade ends.
            e->dead = true;
            if (e->bodyAnimation) {
                e->bodyAnimation->setSpeedScale(0.5f);
                e->bodyAnimation->play("dead");
            }
            showEffect(e->blastArmature, "blast_big");
            e->runAction(qv::MoveBy::create(3.5f, qv::Vec2(-W * 2 / 3, 0)));
            // Several hits in quick succession restart one shake instead of piling up.
            stopActionByTag(kShakeTag);
            qv::Action* shake = ShakeAction::create(0.5f, 20);
            shake->setTag(kShakeTag);
            runAction(shake);
        });
    // Spent shots are removed only after strikeShots has returned, so the list is not changed
    // while it is being checked. The lookup also skips a shot listed twice.
    for (qv::Sprite* s : spent) {
        auto it = std::find(heroShots.begin(), heroShots.end(), s);
        if (it == heroShots.end()) continue;
        heroShots.erase(it);
        s->removeFromParent();
        s->release();
    }
}

// --- riding off ----------------------------------------------------------------------------------

void GuideScene::rideOff() {
    // Without a rider there is nothing to move, so the arrival follows at once and the tutorial
    // can still end.
    if (!rider) {
        rideOffArrived();
        return;
    }
    const float W = visibleSize.width;
    const float w = rider->riderArmature ? rider->riderArmature->getContentSize().width : 0;
    // The time is proportional to the distance left, 5.5 seconds for a full width: with a width of
    // 960 and the rider at 240, 720 * 5.5 / 960 gives 4.125. The lower limit covers a rider
    // already at or beyond the right edge.
    const float seconds = std::max(0.05f, (W - rider->getPositionX()) * 5.5f / W);
    rider->stopActionByTag(kRideTag);
    // The goal lies half the rider's width beyond the right edge. The arrival is part of the
    // sequence, so stopping the ride also cancels it.
    qv::Action* ride = qv::Sequence::create(
        {qv::EaseSineIn::create(qv::MoveTo::create(seconds, qv::Vec2(W + w * 0.5f, rider->getPositionY()))),
         qv::CallFunc::create([this] { rideOffArrived(); })});
    ride->setTag(kRideTag);
    rider->runAction(ride);
}

void GuideScene::rideOffArrived() {
    // Only the first arrival counts: setting the talk stage below makes this test fail for another
    // one.
    if (leaving || stage != FINAL_FIGHT) return;
    // The gun stops with the ride: no more shots, the gun idle, its loop silent.
    heroStopShoot();
    MusicPlay::stopAllEffects();
    setStage(GUIDE_END_TALK);
}
