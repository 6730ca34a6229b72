/*
 * Runs the tutorial as a small scripted fight, driven by a stage machine. setStage() only records
 * the next stage; update() then calls enterStage() once for it, which shows the hints, opens the
 * control to use and brings in enemies. Input handlers, animation callbacks, a frame counter and
 * the defeat of a group are hooked up around that loop. The rider keeps its place while the road
 * scrolls under it, apart from one short walk. finishGuide() puts the lent weapon back, saves the
 * result and switches to the hub.
 */
#include "guide/GuideScene.h"

#include <algorithm>

#include "action/Actions.h"
#include "hostcall/DeviceSpeed.h"
#include "screenkit/MsgboxLayer.h"
#include "screenkit/MusicPlay.h"
#include "screenkit/SceneRoutes.h"
#include "base/Log.h"
#include "config/ConfigData.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/Enemy.h"
#include "fight/Hero.h"
#include "hub/reward/TutorialReward.h"
#include "progress/ProgressData.h"
#include "progress/ProgressStore.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"
#include "scene/SpriteFrameCache.h"
#include "tiled/TMXTiledMap.h"
#include "ui/Button.h"
#include "ui/Helper.h"
#include "ui/SceneReader.h"
#include "ui/Widget.h"

// The scene the running tutorial belongs to. scene() sets it before the layer is made, so code
// called from init() can already read it, and the destructor clears it. No reference is held.
qv::Scene* GuideScene::parentScene = nullptr;

namespace {
GuideScene* g_current = nullptr;

// The hint pictures beyond the loading scene's guide sheet live on a sheet of their own.
const char* const kHintSheet = "publish/ui/ui_guide2.plist";
// Indexed by GuideHint, so the order must match that enum and the flags below. These are the
// remote forms; InputHint::frameName() derives the touch form's name from them.
const char* const kHintFrames[HINT_COUNT] = {
    "guide_jiantou.png",         "guide_bg.png",           "ui_guide_yidong.png",
    "ui_guide_zidonggongji.png", "ui_guide_wuqi.png",      "ui_guide_zuoyouqiehuan.png",
    "ui_guide_qiehuan.png",      "ui_guide_ok.png",        "guide_bianfubiao.png",
    "ui_guide_diancibo.png",     "guide_leitingzhinu.png", "guide_jipaozidan.png"};
// The hints that name an input ("press OK", "tap"): each has a touch form beside its remote one.
constexpr bool kNamesAnInput[HINT_COUNT] = {false, false, true,  false, true,  true,
                                            true,  true,  false, false, false, false};

// Looks a widget up by name and logs a missing one. The result may be null, so the helpers below
// accept null and a layout that lacks a control only loses the steps that concern it.
qv::ui::Widget* find(qv::ui::Widget* root, const char* name) {
    if (!root) return nullptr;
    qv::ui::Widget* w = qv::ui::Helper::seekWidgetByName(root, name);
    if (!w) qv::log("GuideScene: widget %s missing from the fight layout", name);
    return w;
}

void setTouch(qv::ui::Widget* w, bool on) {
    if (w) w->setTouchEnabled(on);
}

void setShown(qv::ui::Widget* w, bool on) {
    if (w) w->setVisible(on);
}

void setOrder(qv::Node* n, int z) {
    if (n) n->setLocalZOrder(z);
}

std::string mapFile(int layer) { return "map/scene11_" + std::to_string(layer) + ".tmx"; }

// Over the weapon panel the hint goes in the strip below it, clear of its buttons; the strip is
// lower than the bubble, which is flattened to fit.
constexpr float kPanelHintX = 400, kPanelHintY = 36, kPanelBubbleScaleY = 0.56f;
// The move hint sits on the road right of the arrow, below the rider and clear of the stick.
constexpr float kMoveHintX = 400, kMoveHintY = 150;
}  // namespace

// --- creation ------------------------------------------------------------------------------------

qv::Scene* GuideScene::scene() {
    qv::Scene* s = qv::Scene::create();
    s->setName("GuideScene");
    // Kept so that a failed creation can put the former value back. The failed layer's destructor
    // may already have cleared parentScene by then, so the restore has to come after create()
    // returns.
    qv::Scene* previous = parentScene;
    parentScene = s;
    GuideScene* layer = GuideScene::create();
    if (!layer) {
        parentScene = previous;
        return nullptr;
    }
    s->addChild(layer);
    return s;
}

GuideScene* GuideScene::create() {
    auto* g = new GuideScene();
    if (!g->init()) {
        delete g;
        return nullptr;
    }
    g->autorelease();
    return g;
}

GuideScene* GuideScene::current() { return g_current; }

bool GuideScene::init() {
    // Set before anything else, so that current() already answers for code that runs during the
    // rest of the set-up, and so that the destructor knows this tutorial as the running one.
    g_current = this;
    setName("GuideScene");
    // Music and the hint pictures.
    MusicPlay::play(MUSIC_ZHANDOU_BG);
    // Needed first: initRoad() derives roadTop from this size, and the rider below is given both.
    // The hint sheet likewise has to be loaded before initHints() looks for its frames.
    visibleSize = qv::Director::getInstance()->getVisibleSize();
    setContentSize(visibleSize);
    const float W = visibleSize.width, H = visibleSize.height;
    qv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kHintSheet);
    // The road.
    initRoad();
    // The fight's head-up display.
    uiRoot = qv::ui::SceneReader::getInstance()->createNodeWithSceneFile("publish/ZhandoujiemianScene.json");
    addChild(uiRoot, 9999);
    // initHeadState() and initControls() both work on this root, so it is fetched before either of
    // them.
    uiWidgetRoot = qv::ui::SceneReader::getRootWidget(uiRoot, 10005);
    initHeadState(uiWidgetRoot);
    // The controls.
    initControls();
    // The rider; it never steers here (the knob only moves the picture).
    auto* h = new Hero();
    h->autorelease();
    rider = h;
    // One callback serves the rider, its blast and its gun; the armature passed along tells which
    // of them reported.
    auto movement = [this](qv::armature::Armature* a, qv::armature::MovementEventType t,
                           const std::string& id) { onHeroAnimationEvent(a, t, id); };
    if (h->riderAnimation) {
        h->riderAnimation->setMovementEventCallFunc(movement);
        h->riderAnimation->setFrameEventCallFunc([this](qv::armature::Bone* b, const std::string& e, int o,
                                                        int c) { onHeroFrameEvent(b, e, o, c); });
    }
    if (h->blastAnimation) h->blastAnimation->setMovementEventCallFunc(movement);
    if (h->gunAnimation) h->gunAnimation->setMovementEventCallFunc(movement);
    h->setPosition(0.282f * W, 0.46f * H);
    h->setVisibleSize(visibleSize);
    h->roadWidth = W;
    h->roadTop = roadTop;
    // Depth follows height on the road: the lower a figure stands, the higher its order, so it is
    // drawn in front. With H = 480 the rider at y = 220.8 gets 259, and the shot batch at 480 lies
    // above every figure with a positive y.
    addChild(h, (int)(H - h->getPositionY()));
    heroShotBatch = qv::SpriteBatchNode::create("publish/ui/ani_bullet.pvr.ccz", 100);
    addChild(heroShotBatch, (int)H);

    stage = ATTACK_GUIDE_TALK;
    // Left false so that the first update() enters the opening stage. The entry work waits until
    // the pointer, hints and controls it uses exist.
    stageEntered = false;
    walkTimer = 0;
    pointer = qv::armature::Armature::create("beginner");
    pointer->setVisible(false);
    // The pointer and the hints lie just above the head-up display at 9999, and the skill caster
    // at 20000 lies above them all.
    addChild(pointer, 10000);
    initHints();
    skillCaster = qv::armature::Armature::create("fadazhao");
    skillCaster->setScale(1.38f);
    skillCaster->setPosition(400, 240);
    skillCaster->getAnimation()->setSpeedScale(0.7f);
    skillCaster->setVisible(false);
    skillCaster->getAnimation()->setMovementEventCallFunc(
        [this](qv::armature::Armature* a, qv::armature::MovementEventType t, const std::string& id) {
            onSkillUIAnimationEvent(a, t, id);
        });
    addChild(skillCaster, 20000);

    scheduleUpdate();
    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](int code, qv::Event* e) { onKeyReleased(code, e); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    auto* stick = qv::EventListenerTouchOneByOne::create();
    stick->setSwallowTouches(true);
    stick->onTouchBegan = [this](qv::Touch* t, qv::Event*) { return onJoystickBegan(t); };
    stick->onTouchMoved = [this](qv::Touch* t, qv::Event*) { onJoystickMoved(t); };
    stick->onTouchEnded = [this](qv::Touch* t, qv::Event*) { onJoystickEnded(t); };
    // A cancelled touch ends like a lifted finger, so an interrupted drag does not leave the stick
    // held.
    stick->onTouchCancelled = [this](qv::Touch* t, qv::Event*) { onJoystickEnded(t); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(stick, this);
    return true;
}

void GuideScene::initRoad() {
    const float H = visibleSize.height;
    roadTop = 0.46f * H;
    // The speed is per frame, not per second: updateRoad() subtracts it once on each call.
    roadSpeed = 20 * androidVersionLow;
    struct Pair {
        qv::TMXTiledMap** maps;
        int layer;
    };
    // Both copies of a layer come from the same file, the second one map width to the right. A map
    // that fails to load leaves its slot null, which updateRoad() checks for.
    for (const Pair& p : {Pair{road, 4}, Pair{farMap, 3}, Pair{remoteMap, 2}}) {
        for (int i = 0; i < 2; ++i) {
            p.maps[i] = qv::TMXTiledMap::create(mapFile(p.layer));
            if (!p.maps[i]) continue;
            p.maps[i]->setPositionX(i * p.maps[i]->getContentSize().width);
            addChild(p.maps[i], p.layer);
        }
    }
    if (qv::TMXTiledMap* sky = qv::TMXTiledMap::create(mapFile(1))) addChild(sky, 1);
}

// Each layer keeps two copies side by side; the one that leaves on the left goes behind the other.
void GuideScene::updateRoad() {
    // The road moves by the whole speed and the backdrops by a fraction of it, which gives the
    // depth. A speed of 20 moves them about 1.11 and 0.71 per frame.
    const float speeds[3] = {roadSpeed, roadSpeed / 18, roadSpeed / 28};
    qv::TMXTiledMap** layers[3] = {road, farMap, remoteMap};
    for (int k = 0; k < 3; ++k) {
        qv::TMXTiledMap** m = layers[k];
        for (int i = 0; i < 2; ++i)
            if (m[i]) m[i]->setPositionX(m[i]->getPositionX() - speeds[k]);
        // A second pass, run only after both copies have moved, so the jump is measured from the
        // other copy's new position and leaves no gap. With maps 1000 wide at -1010 and -10, the
        // first goes to 990. The test for a positive width keeps an empty map from jumping again
        // and again.
        for (int i = 0; i < 2; ++i) {
            qv::TMXTiledMap* other = m[1 - i];
            if (!m[i] || !other) continue;
            const float w = m[i]->getContentSize().width;
            if (w > 0 && m[i]->getPositionX() + w < 0)
                m[i]->setPositionX(other->getPositionX() + other->getContentSize().width);
        }
    }
}

void GuideScene::initControls() {
    qv::ui::Widget* root = uiWidgetRoot;
    auto handler = [this](qv::Ref* sender, qv::ui::TouchEventType type) { onButtonTouch(sender, type); };
    dimmer = find(root, "Image_BlackBG");
    if (dimmer) {
        // Hidden until highlight() or a stage shows it. Its order is the reference for every
        // control lifted above it, which gets kDimmerOrder + 1 or more.
        dimmer->setVisible(false);
        dimmer->setLocalZOrder(kDimmerOrder);
    }
    joystickPanel = find(root, "Panel_JoyStick");
    joystickKnob = find(root, "Image_JoyStick");
    joystickBase = find(root, "Image_JoyStickBG");
    if (joystickBase) {
        // Taken once here: the centre in world coordinates and half the base picture's width as
        // the radius. enterStage() later places the pointer by this centre.
        joystickCentre = joystickBase->getWorldPosition();
        joystickRadius = joystickBase->getContentSize().width * 0.5f;
    }
    attackButton = find(root, "Button_Attack");
    weaponButton = find(root, "Button_Weapon");
    weapon2Button = find(root, "Button_W2");
    weapon3Button = find(root, "Button_W3");
    skill1Button = find(root, "Button_BigAttack1");
    skill2Button = find(root, "Button_BigAttack2");
    skill3Button = find(root, "Button_BigAttack3");
    gunButton = find(root, "Button_Jiqianggongji");
    for (qv::ui::Widget* w : {attackButton, weaponButton, weapon2Button, weapon3Button, skill1Button,
                              skill2Button, skill3Button, gunButton})
        if (w) w->addTouchEventListener(handler);
    // These start hidden, and the stages that need the attack or weapon button show it. The lookup
    // goes round find(), so a name the layout lacks passes without a log line.
    for (const char* name :
         {"Button_Attack", "Button_Weapon", "Button_BigAttack1", "Button_BigAttack3", "Button_ShangCheng",
          "Image_Lian", "Image_Bao", "BitmapLabel_Lian", "Button_W2", "Button_W3"})
        setShown(qv::ui::Helper::seekWidgetByName(root, name), false);
    setTouch(weapon2Button, false);
    setTouch(weapon3Button, false);
    // Visible from the start, although the loop below still turns their touch off.
    setShown(skill2Button, true);
    setShown(gunButton, true);
    // Nothing works until its stage asks for it.
    for (qv::ui::Widget* w :
         {attackButton, weaponButton, skill1Button, skill2Button, skill3Button, gunButton})
        setTouch(w, false);
    talkPanel = find(root, "Panel_Talk");
    if (talkPanel) {
        talkPanel->setVisible(false);
        talkPanel->setTouchEnabled(false);
        talkPanel->addTouchEventListener(
            [this](qv::Ref* sender, qv::ui::TouchEventType type) { onTalkPanelTouch(sender, type); });
        // The panel and the child with this tag share one handler, so a tap on either reaches
        // onTalkPanelTouch().
        talkNext = qv::ui::Helper::seekWidgetByTag(talkPanel, 2037);
        if (talkNext)
            talkNext->addTouchEventListener(
                [this](qv::Ref* sender, qv::ui::TouchEventType type) { onTalkPanelTouch(sender, type); });
    }
}

void GuideScene::initHints() {
    auto* cache = qv::SpriteFrameCache::getInstance();
    for (int i = 0; i < HINT_COUNT; ++i) {
        // A missing picture leaves its slot null and the tutorial goes on without it; showHint()
        // and the other users of the array test for that.
        if (!cache->getSpriteFrameByName(kHintFrames[i])) {
            qv::log("GuideScene: hint picture %s missing", kHintFrames[i]);
            continue;
        }
        hints[i] = qv::Sprite::createWithSpriteFrameName(kHintFrames[i]);
        hintFrames[i] = kHintFrames[i];
        hints[i]->setVisible(false);
        addChild(hints[i], 10000);
        const std::string touch = InputHint::frameName(kHintFrames[i], HintForm::Touch);
        if (kNamesAnInput[i] && !cache->getSpriteFrameByName(touch))
            qv::log("GuideScene: hint picture %s missing; the remote form shows for touches too",
                    touch.c_str());
    }
    // The sprites were just made in their remote form, so the field has to say so before the call.
    // applyHintForm() then returns at once for remote input and swaps the pictures for touch.
    hintForm = HintForm::Remote;
    applyHintForm();
}

void GuideScene::applyHintForm() {
    const HintForm f = InputHint::form();
    // Called on every frame, so the usual case of an unchanged form has to cost next to nothing.
    if (f == hintForm) return;
    hintForm = f;
    auto* cache = qv::SpriteFrameCache::getInstance();
    for (int i = 0; i < HINT_COUNT; ++i) {
        if (!hints[i] || !kNamesAnInput[i]) continue;
        const std::string name = InputHint::frameName(kHintFrames[i], f);
        // Without a frame for the new form the sprite keeps its present picture. hintFrames
        // changes only together with the sprite, so it always names what is really on show.
        if (name == hintFrames[i] || !cache->getSpriteFrameByName(name)) continue;
        hints[i]->setSpriteFrame(name);
        hintFrames[i] = name;
    }
}

std::vector<std::string> GuideScene::shownHintFrames() const {
    // Gives the names of the pictures now visible, in the form shown, for the state dump.
    std::vector<std::string> out;
    for (int i = 0; i < HINT_COUNT; ++i)
        if (hints[i] && hints[i]->isVisible()) out.push_back(hintFrames[i]);
    return out;
}

GuideScene::~GuideScene() {
    qv::log("~GuideScene()");
    // The list holds the reference from each enemy's creation beside the one the scene graph
    // holds, so each entry is released exactly once before the list is cleared. The shots and the
    // exit box are handed back in the same way.
    for (Enemy* e : enemies) e->release();
    enemies.clear();
    for (qv::Sprite* s : heroShots) s->release();
    heroShots.clear();
    if (exitBox) exitBox->release();
    exitBox = nullptr;
    // A new tutorial may have been created before this one is destroyed. In that case both globals
    // already belong to the new one and must stay as they are.
    if (g_current == this) {
        g_current = nullptr;
        parentScene = nullptr;
    }
}

// --- frame ---------------------------------------------------------------------------------------

void GuideScene::update(float) {
    // The order of the checks matters. The hint form and the exit box are handled even while
    // frozen, since the box is what ends the freeze. checkExitBox() may itself change either flag,
    // so both are tested again before anything moves.
    if (leaving) return;
    applyHintForm();
    checkExitBox();
    if (frozen || leaving) return;
    checkWeaponPanel();
    const float H = visibleSize.height;
    // Recomputed each frame, because an enemy that changes its height must also change its place
    // in the drawing order: with H = 480, y = 60 gives 420 and y = 140 gives 340.
    for (Enemy* e : enemies) e->setLocalZOrder((int)(H - e->getPositionY()));
    if (!stageEntered) {
        // Set before the call, not after it: if the entry work itself calls setStage(), the flag
        // is cleared again and the new stage is entered on the next frame instead of being lost.
        stageEntered = true;
        enterStage();
    }
    // Counts frames while not 0. enterStage() sets it to 1 and it becomes 2 in that same update,
    // so 49 is reached on the 48th frame. At 60 frames a second that is 0.8 seconds, the length of
    // the rider's MoveBy. A frozen frame returns earlier and does not count.
    if (walkTimer >= 1) {
        walkTimer += 1;
        if (walkTimer >= 49 && stage == ATTACK_GUIDE_WALK) {
            walkTimer = 0;
            setStage(ATTACK_GUIDE_2);
        }
    }
    updateRoad();
    checkHeroBullet();
}

// --- stages --------------------------------------------------------------------------------------

void GuideScene::setStage(GuideType s) {
    // Nothing is shown or spawned here, so this may be called from any callback; the work is done
    // when update() next reaches its stage check. A second call before that replaces the first,
    // whose entry then never runs.
    stage = s;
    stageEntered = false;
}

const char* GuideScene::waitingFor() const {
    // Names the kind of event that moves the present stage on, as a short word for the state dump.
    // A new stage needs a case here, or the dump shows an empty text for it.
    switch (stage) {
        case ATTACK_GUIDE_TALK:
        case CHANGEWEAPON_GUIDE_TALK:
        case SHOULIJIAN_GUIDE_TALK:
        case FINAL_GUIDE_TALK:
        case GUIDE_END_TALK:
            return "talk";
        case ATTACK_GUIDE_1:
        case CHANGEWEAPON_GUIDE_PANEL:
            return "right";
        case ATTACK_GUIDE_WALK:
        case SHOULIJIAN_CAST:
            return "time";
        case ATTACK_GUIDE_2:
        case CHANGEWEAPON_GUIDE3:
            return "ok";
        case ATTACK_FIGHT:
        case CHANGEWEAPON_FIGHT:
        case SHOULIJIAN_FIGHT:
            return "kill";
        case CHANGEWEAPON_GUIDE1:
            return "back";
        case CHANGEWEAPON_GUIDE2:
            return "weapon";
        case SHOULIJIAN_GUIDE:
            return "skill";
        case FINAL_FIGHT:
            return "gun";
    }
    return "";
}

void GuideScene::highlight(qv::Node* control) {
    // Dims the picture and lifts one control above the dimmer. Pair it with release() or put the
    // order back by hand, as some stages do; otherwise the control stays on top. A null control
    // only dims.
    if (dimmer) dimmer->setVisible(true);
    setOrder(control, kDimmerOrder + 1);
}

void GuideScene::release(qv::Node* control) {
    // Undoes highlight(): the dimmer goes and the control returns to order 0. It has nothing to do
    // with reference counts.
    if (dimmer) dimmer->setVisible(false);
    setOrder(control, 0);
}

void GuideScene::showHint(GuideHint h, float x, float y) {
    if (!hints[h]) return;
    hints[h]->setPosition(x, y);
    // showPanelHint() flattens the bubble, so each plain use has to restore its full size.
    if (h == HINT_BUBBLE) hints[h]->setScale(1);
    hints[h]->setVisible(true);
}

void GuideScene::showPanelHint(GuideHint h) {
    showHint(HINT_BUBBLE, kPanelHintX, kPanelHintY);
    // Has to follow showHint(), which resets the bubble's scale to 1. The text is shown after it
    // at its own scale.
    if (hints[HINT_BUBBLE]) hints[HINT_BUBBLE]->setScaleY(kPanelBubbleScaleY);
    showHint(h, kPanelHintX, kPanelHintY);
}

void GuideScene::hideHints() {
    // The arrow is one of these pictures, so a stage that wants the pointer must hide the hints
    // first and call showPointer() afterwards.
    for (qv::Sprite* s : hints)
        if (s) s->setVisible(false);
}

// The tapping hand on the control, and the arrow just above it pointing down at it, so the
// control stands out from across a room.
void GuideScene::showPointer(float x, float y) {
    if (pointer) {
        pointer->setPosition(x, y);
        pointer->setVisible(true);
        pointer->getAnimation()->play("clicks");
    }
    // In the first guide stage the arrow belongs to the move hint and keeps its own place and
    // rotation. Elsewhere it goes 70 above the hand: for the attack button at (737, 59) it stands
    // at (737, 129).
    if (stage != ATTACK_GUIDE_1 && hints[HINT_ARROW]) {
        hints[HINT_ARROW]->setRotation(90);
        showHint(HINT_ARROW, x, y + 70);
    }
}

void GuideScene::hidePointer() {
    if (pointer) pointer->setVisible(false);
    if (hints[HINT_ARROW]) hints[HINT_ARROW]->setVisible(false);
}

void GuideScene::enterStage() {
    // Runs once for each stage, called by update(). The pictures, touch states and orders of the
    // stage before are still in place, so each case has to take back what its predecessor left as
    // well as set up its own.
    switch (stage) {
        case ATTACK_GUIDE_TALK:
            qv::log("case ATTACK_GUIDE_TALK");
            intoTalk();
            insertGuideEnemy();
            break;
        case ATTACK_GUIDE_1:
            qv::log("case ATTACK_GUIDE_1");
            for (qv::ui::Widget* w : {weaponButton, attackButton, skill1Button, skill2Button, skill3Button})
                setTouch(w, false);
            if (hints[HINT_ARROW]) hints[HINT_ARROW]->setRotation(0);
            showHint(HINT_ARROW, 190, 190);
            showHint(HINT_BUBBLE, kMoveHintX, kMoveHintY);
            showHint(HINT_MOVE, kMoveHintX, kMoveHintY);
            if (dimmer) dimmer->setVisible(true);
            // The stick's pictures sit in their own panel: it rises with them above the dimmer.
            setOrder(joystickPanel, kDimmerOrder + 1);
            setOrder(joystickBase, kDimmerOrder + 1);
            // One above the base, so that the knob is not hidden behind it.
            setOrder(joystickKnob, kDimmerOrder + 2);
            showPointer(joystickCentre.x + 10, joystickCentre.y - 10);
            // Opened for this stage; the walk that follows closes it again.
            joystickTouchable = true;
            break;
        case ATTACK_GUIDE_WALK:
            joystickTouchable = false;
            hidePointer();
            hideHints();
            if (dimmer) dimmer->setVisible(false);
            // The orders go back to their resting values. The knob returns to 1 and the base to 0,
            // which keeps the knob in front.
            setOrder(joystickPanel, 0);
            setOrder(joystickBase, 0);
            setOrder(joystickKnob, 1);
            if (rider) {
                rider->riderAnimation->play("walk");
                rider->runAction(qv::MoveBy::create(0.8f, qv::Vec2(100, 0)));
            }
            // Starts the frame count in update() that ends this stage. The move above covers 100
            // units in the same time.
            walkTimer = 1;
            break;
        case ATTACK_GUIDE_2:
        case CHANGEWEAPON_GUIDE3:
            // Both stages end in the same prompt to attack. The second one comes from choosing a
            // weapon, so it first puts the weapon controls away.
            if (stage == ATTACK_GUIDE_2) {
                qv::log("case ATTACK_GUIDE_2");
                if (rider) rider->riderAnimation->play("walk");
            } else {
                for (qv::ui::Widget* w : {weapon2Button, weapon3Button}) {
                    setShown(w, false);
                    setTouch(w, false);
                }
                setOrder(weapon3Button, 0);
                // The weapon button was shown for its own stage only.
                setShown(weaponButton, false);
                setOrder(weaponButton, 0);
            }
            hideHints();
            // Shown while it is the control to use: a touch player has nothing else to press.
            setShown(attackButton, true);
            setTouch(attackButton, true);
            showHint(HINT_BUBBLE, 530, 210);
            showHint(HINT_ATTACK, 530, 210);
            showHint(HINT_OK, 585, 175);
            showPointer(737, 59);
            highlight(attackButton);
            break;
        case ATTACK_FIGHT:
        case CHANGEWEAPON_FIGHT:
            qv::log(stage == ATTACK_FIGHT ? "case ATTACK_FIGHT" : "case CHANGEWEAPON_FIGHT");
            hidePointer();
            hideHints();
            release(attackButton);
            setShown(attackButton, false);
            setTouch(attackButton, false);
            if (rider) {
                // changeWeapon() sped the animation up to 1.5; this strike plays at normal speed.
                if (stage == CHANGEWEAPON_FIGHT) rider->riderAnimation->setSpeedScale(1.0f);
                // The strike is played straight on the animation and not through setState(). Later
                // steps that do call setState() clear this flag first.
                rider->locked = true;
                rider->riderAnimation->play("attack_2");
            }
            MusicPlay::play(MUSIC_HIT);
            break;
        case CHANGEWEAPON_GUIDE_TALK:
            qv::log("case CHANGEWEAPON_GUIDE_TALK");
            intoTalk();
            insertGuideEnemy();
            break;
        case CHANGEWEAPON_GUIDE1:
            qv::log("case CHANGEWEAPON_GUIDE1");
            // Shown while it is the control to use, like the attack button.
            setShown(weaponButton, true);
            setTouch(weaponButton, true);
            setTouch(attackButton, false);
            showHint(HINT_BUBBLE, 355, 182);
            showHint(HINT_WEAPON, 355, 182);
            if (weaponButton) showPointer(weaponButton->getPositionX(), weaponButton->getPositionY() - 8);
            highlight(weaponButton);
            break;
        case CHANGEWEAPON_GUIDE_PANEL:
            setTouch(weaponButton, false);
            hidePointer();
            // Only the text is hidden. The bubble is moved and flattened for the panel by
            // showPanelHint() below.
            if (hints[HINT_WEAPON]) hints[HINT_WEAPON]->setVisible(false);
            if (dimmer) dimmer->setVisible(false);
            showPanelHint(HINT_LEFTRIGHT);
            break;
        case CHANGEWEAPON_GUIDE2:
            qv::log("case CHANGEWEAPON_GUIDE2");
            hideHints();
            // With the panel open the hint goes into the strip below it; without it, the full-size
            // bubble has room a little higher up.
            if (weaponPanel) {
                showPanelHint(HINT_SWITCH);
            } else {
                showHint(HINT_BUBBLE, 400, 82);
                showHint(HINT_SWITCH, 400, 82);
            }
            setOrder(weaponButton, 0);
            setOrder(weapon3Button, kDimmerOrder + 1);
            // The hand appears only when there is a visible button to tap; otherwise a pointer
            // left from before is taken away.
            if (weapon3Button && weapon3Button->isVisible()) {
                showPointer(weapon3Button->getPositionX(), weapon3Button->getPositionY() - 8);
            } else {
                hidePointer();
            }
            break;
        case SHOULIJIAN_GUIDE_TALK:
            qv::log("case SHOULIJIAN_GUIDE_TALK");
            intoTalk();
            insertGuideEnemy();
            break;
        case SHOULIJIAN_GUIDE:
            qv::log("case SHOULIJIAN_GUIDE");
            setTouch(skill2Button, true);
            showHint(HINT_BUBBLE, 473, 268);
            showHint(HINT_SKILL, 473, 268);
            showHint(HINT_OK, 528, 233);
            if (skill2Button) showPointer(skill2Button->getPositionX(), skill2Button->getPositionY() - 8);
            highlight(skill2Button);
            break;
        case SHOULIJIAN_CAST:
            hidePointer();
            hideHints();
            release(skill2Button);
            break;
        case SHOULIJIAN_FIGHT:
            qv::log("case SHOULIJIAN_FIGHT");
            setTouch(skill2Button, false);
            hidePointer();
            hideHints();
            if (dimmer) dimmer->setVisible(false);
            // The skill state plays its own sound. A strike still running gives way: the skill
            // is what this stage shows.
            if (rider) {
                // Cleared before setState(), so that the strike's lock does not carry over into
                // the skill.
                rider->locked = false;
                rider->setState(HS_SKILL2);
            }
            break;
        case FINAL_GUIDE_TALK:
            qv::log("case JIUWEI_GUIDE_TALK");
            intoTalk();
            insertGuideEnemy();
            break;
        case FINAL_FIGHT:
            setTouch(attackButton, false);
            hidePointer();
            hideHints();
            if (dimmer) dimmer->setVisible(false);
            setOrder(gunButton, 0);
            if (rider) {
                rider->changeSkin(SKIN_MOTO3);
                // The gun state starts the gun's looped sound itself.
                rider->setGunState(GUN_FIRE);
            }
            break;
        case GUIDE_END_TALK:
            intoTalk();
            break;
    }
    // A fight stage whose group never came (settings without enemies) would wait for ever.
    const bool fight = stage == ATTACK_FIGHT || stage == CHANGEWEAPON_FIGHT || stage == SHOULIJIAN_FIGHT ||
                       stage == FINAL_FIGHT;
    // The flag is still true here unless a case above has already called setStage(); then the
    // stage has changed and must not be passed a second time.
    if (fight && enemies.empty() && stageEntered) {
        qv::log("GuideScene: stage %d has no enemy to fight, it passes", (int)stage);
        groupDefeated();
    }
}

// --- enemies -------------------------------------------------------------------------------------

qv::Vec2 GuideScene::getPositionEnemy(int) const {
    // Without a rider the spot depends on the view alone: 0.6 of the width and half the road's
    // height. With one it lies in front of the rider by its armature's width, or 0.7 of it after
    // the first talk. The index is not used, so a group without fixed places gathers on one spot.
    if (!rider) return qv::Vec2(0.6f * visibleSize.width, roadTop * 0.5f);
    const float w = rider->riderArmature ? rider->riderArmature->getContentSize().width : 0;
    const float k = stage == ATTACK_GUIDE_TALK ? 1.0f : 0.7f;
    return qv::Vec2(rider->getPositionX() + k * w, rider->getPositionY());
}

void GuideScene::insertGuideEnemy() {
    // Brings in the group for the present talk stage, so that it walks up while the talk runs. The
    // stage picks the kinds and the count from the settings; any stage without a case adds
    // nothing.
    const GuideRecord& g = GuideData;
    std::vector<int> kinds;
    int count = 0;
    bool fixedPlaces = false;
    switch (stage) {
        case ATTACK_GUIDE_TALK:
            kinds = {g.ENEMYTYPE01, g.ENEMYTYPE02};
            count = g.ENEMYCOUNT1;
            break;
        case CHANGEWEAPON_GUIDE_TALK:
            kinds = {g.ENEMYTYPE11, g.ENEMYTYPE12};
            count = g.ENEMYCOUNT2;
            break;
        case SHOULIJIAN_GUIDE_TALK:
            kinds = {g.ENEMYTYPE31, g.ENEMYTYPE32, g.ENEMYTYPE33, g.ENEMYTYPE34};
            count = g.ENEMYCOUNT4;
            fixedPlaces = true;
            break;
        case FINAL_GUIDE_TALK:
            // Every enemy of the last group is of the one kind listed; a handful at most.
            count = std::min(std::max(g.ENEMYCOUNT6, 0), 4);
            kinds.assign((size_t)count, g.ENEMYTYPE51);
            break;
        default:
            return;
    }
    // Clamped to the kinds listed: a count of 5 with two kinds gives 2, and -1 gives 0. As no list
    // is longer than four, this also keeps the index inside kPlaces.
    count = std::min(std::max(count, 0), (int)kinds.size());
    static const qv::Vec2 kPlaces[4] = {{440, 60}, {480, 140}, {520, 80}, {560, 120}};
    const float W = visibleSize.width, H = visibleSize.height;
    int spawned = 0;
    for (int i = 0; i < count; ++i) {
        const int kind = kinds[(size_t)i];
        // Checked before the cast to EnemyType, as the number comes straight from the settings.
        // Only 1 to 6 and 51 to 56 pass.
        if (!((kind >= 1 && kind <= 6) || (kind >= 51 && kind <= 56))) {
            qv::log("GuideScene: no enemy kind %d, skipped", kind);
            continue;
        }
        auto* e = new Enemy((EnemyType)kind, 0);
        e->noShoot = true;
        e->setVisibleSize(visibleSize);
        e->heroNode = rider;
        // Captures the enemy as a bare pointer. The callback is stored in the enemy's own
        // animations, where a counted reference would keep the enemy alive through itself.
        auto movement = [this, e](qv::armature::Armature* a, qv::armature::MovementEventType t,
                                  const std::string& id) { onEnemyAnimationEvent(e, a, t, id); };
        for (qv::armature::ArmatureAnimation* a : {e->bodyAnimation, e->blastAnimation})
            if (a) a->setMovementEventCallFunc(movement);
        if (e->bodyAnimation) {
            e->bodyAnimation->setSpeedScale(1.2f);
            e->bodyAnimation->play("walk");
        }
        // Indexed by the position in the list and not by the number spawned, so a skipped kind
        // leaves its place empty and the others keep theirs.
        const qv::Vec2 target = fixedPlaces ? kPlaces[i] : getPositionEnemy(i);
        // Starts one view width to the right of the target, and the move below covers that width
        // in 2 seconds. With W = 800, a target at x = 440 starts at 1240 and arrives at 440.
        e->setPosition(target.x + W, target.y);
        e->nextPosition = target;
        addChild(e, (int)(H - target.y));
        enemies.push_back(e);  // the list keeps the creation reference
        e->runAction(qv::MoveBy::create(2.0f, qv::Vec2(-W, 0)));
        spawned += 1;
    }
    // Counts the enemies really made, which may be fewer than the settings ask for.
    groupSpawned = spawned;
    if (spawned == 0) qv::log("GuideScene: the enemy group of stage %d is empty", (int)stage);
}

// --- weapons and pause ---------------------------------------------------------------------------

void GuideScene::changeWeapon(int w) {
    // The tutorial lends weapon 2 only; any other number is ignored.
    if (w != 2) return;
    weapon = 2;
    if (auto* b = dynamic_cast<qv::ui::Button*>(weaponButton))
        b->loadTextureNormal("ui_zhandou_dao3.png", qv::ui::TextureResType::PLIST);
    for (qv::ui::Widget* b : {weapon2Button, weapon3Button}) {
        setShown(b, false);
        setTouch(b, false);
    }
    // The button and the weapon number are already updated at this point, so they stay right even
    // without a rider.
    if (!rider) return;
    rider->changeSkin(SKIN_DAO3);
    rider->riderAnimation->setSpeedScale(1.5f);
    rider->locked = false;
    rider->setState(HS_IDLE);
}

void GuideScene::backWeaponNormal() {
    // Only a lent weapon is given back. With the weapon already at 0 nothing happens, so a second
    // call does no harm.
    if (weapon != 1 && weapon != 2) return;
    weapon = 0;
    if (auto* b = dynamic_cast<qv::ui::Button*>(weaponButton))
        b->loadTextureNormal("ui_zhandou_dao1.png", qv::ui::TextureResType::PLIST);
    if (!rider) return;
    rider->changeSkin(SKIN_DAO1);
    rider->locked = false;
    rider->setState(HS_IDLE);
}

void GuideScene::gamePause(qv::Node*) {
    // Remembered so that setFrozen() can restore this state after a thaw. Only the body armatures
    // of the rider and the enemies stop here; movement actions on the nodes themselves are not
    // paused.
    castPaused = true;
    if (rider && rider->riderArmature) rider->riderArmature->pause();
    for (Enemy* e : enemies)
        if (e->bodyArmature) e->bodyArmature->pause();
}

void GuideScene::gameResume(qv::Node*) {
    castPaused = false;
    if (rider && rider->riderArmature) rider->riderArmature->resume();
    for (Enemy* e : enemies)
        if (e->bodyArmature) e->bodyArmature->resume();
}

std::vector<qv::Node*> GuideScene::movingNodes() const {
    // Lists what setFrozen() pauses and resumes. Armatures appear beside their owners so that each
    // gets its own call, and null ones are left out. The road is not listed: it moves in update(),
    // which returns early while frozen. A new moving node has to be added here to stop with the
    // rest.
    std::vector<qv::Node*> out;
    if (rider) {
        out.push_back(rider);
        for (qv::Node* a : {(qv::Node*)rider->riderArmature, (qv::Node*)rider->blastArmature,
                            (qv::Node*)rider->auraArmature, (qv::Node*)rider->skill3Armature,
                            (qv::Node*)rider->gunArmature})
            if (a) out.push_back(a);
    }
    for (Enemy* e : enemies) {
        out.push_back(e);
        for (qv::Node* a : {(qv::Node*)e->bodyArmature, (qv::Node*)e->blastArmature})
            if (a) out.push_back(a);
    }
    for (qv::Sprite* s : heroShots) out.push_back(s);
    for (qv::Node* n : {(qv::Node*)pointer, (qv::Node*)skillCaster})
        if (n) out.push_back(n);
    return out;
}

// The exit box holds the whole tutorial still: movements, animations, typing and the gun.
void GuideScene::setFrozen(bool on) {
    // Repeated calls with the same value do nothing, so nodes are paused and resumed once per
    // change.
    if (frozen == on) return;
    frozen = on;
    for (qv::Node* n : movingNodes()) {
        if (on) {
            n->pause();
        } else {
            n->resume();
        }
    }
    // The skill cast keeps the fight still under its own animation.
    if (!on && castPaused) gamePause();
}

// --- the end -------------------------------------------------------------------------------------

void GuideScene::finishGuide() {
    // Runs once even if several events ask for the end; the flag also stops update() from doing
    // any more work.
    if (leaving) return;
    leaving = true;
    if (talkLabel) {
        talkLabel->removeFromParent();
        talkLabel = nullptr;
    }
    // The hub is built at once and reads the weapon: the lent one goes back first.
    backWeaponNormal();
    // Its gold goes to a first finish only: a record restored meanwhile that says the tutorial
    // was done elsewhere keeps its own gold.
    const bool firstFinish = guide_or_not == 1;
    // Cleared only after firstFinish has read it.
    guide_or_not = 0;
    int goldBefore = 0;
    {
        // The inner block destroys the batch before the hub is built, so both the saved stage and
        // the reward fall inside it and the hub comes after.
        ProgressBatch batch;
        // The hub's guided tour starts from its first stage.
        ProgressStore::saveTutorialDone(0);
        if (firstFinish) goldBefore = TutorialReward::grant();
    }
    // The gun is stopped first and then all effects, so that its looped sound does not play on in
    // the hub.
    heroStopShoot();
    MusicPlay::stopAllEffects();
    qv::Scene* hub = SceneRoutes::hubScene();
    if (firstFinish) TutorialReward::showOnHub(hub, goldBefore);
    qv::Director::getInstance()->replaceScene(hub);
}
