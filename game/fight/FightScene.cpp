/*
 * Builds a fight and then runs it frame by frame. scene() puts the ids and the parent scene into
 * globals, create() publishes the half-built layer, and init() makes road, controls, rider and
 * enemies in an order where later steps use what earlier ones left. From then on update() drives
 * the frame: panel answers first, then the actors, the checks and the outcome. Keys and the
 * automatic attack come in through callbacks of their own, which do nothing once this fight is no
 * longer current.
 */
#include "fight/FightScene.h"

#include <algorithm>

#include "hostcall/DeviceSpeed.h"
#include "screenkit/MusicPlay.h"
#include "screenkit/SceneRoutes.h"
#include "base/Log.h"
#include "base/Random.h"
#include "director/Director.h"
#include "event/EventDispatcher.h"
#include "event/EventListener.h"
#include "fight/BaseButton.h"
#include "fight/BonusLayer.h"
#include "fight/Bullet.h"
#include "fight/ChangeWeaponLayer.h"
#include "fight/ControlLayer.h"
#include "fight/Enemy.h"
#include "fight/FightDump.h"
#include "fight/FightFailureLayer.h"
#include "fight/Hero.h"
#include "fight/RiderSetup.h"
#include "screenkit/KeyCodeHelper.h"
#include "fight/SimpleBullet.h"
#include "progress/ProgressStore.h"
#include "progress/Saturate.h"
#include "scene/DrawNode.h"
#include "scene/Label.h"
#include "scene/Sprite.h"
#include "scene/SpriteBatchNode.h"
#include "tiled/TMXTiledMap.h"
#include "ui/SceneReader.h"
#include "ui/TextBMFont.h"
#include "ui/Widget.h"

// Held without a reference. The controls layer and the pause panel are added to this scene, beside
// the fight layer.
qv::Scene* FightScene::parentScene = nullptr;

namespace {
const char* const kAutoAttackKey = "autoAttack";
// Empty records handed out by reference when the ids lie outside the campaign. init() recognises
// that case by the address of kNoTask, so return this object itself and not a copy.
const TaskRecord kNoTask{};
const TalkRecord kNoTalk{};

}  // namespace

// --- creation ------------------------------------------------------------------------------------

qv::Scene* FightScene::scene(int sceneId, int taskId) {
    qv::Scene* s = qv::Scene::create();
    qv::Scene* previousParent = parentScene;
    const int previousScene = sceneid, previousTask = taskid;
    // Set before create(), because init() reads the task through these globals and adds the
    // controls to parentScene. If creation fails, the saved values go back, so the fight that was
    // running keeps its ids and its scene.
    parentScene = s;
    sceneid = sceneId;
    taskid = taskId;
    FightScene* layer = FightScene::create();
    if (!layer) {
        parentScene = previousParent;
        sceneid = previousScene;
        taskid = previousTask;
        return nullptr;
    }
    pFightScene = layer;
    s->addChild(layer);
    return s;
}

FightScene* FightScene::create() {
    auto* f = new FightScene();
    FightScene* previous = pFightScene;
    // Creation reaches the running fight through pFightScene (controls, actors).
    pFightScene = f;
    if (!f->init()) {
        // Put back before the delete: the destructor resets the fight globals only while
        // pFightScene is its own object, so a failed build skips that step.
        pFightScene = previous;
        delete f;
        return nullptr;
    }
    f->autorelease();
    return f;
}

FightScene::FightScene() = default;

// Looks the task up from the globals on each call, not from anything stored in this object. As
// soon as scene() has set the ids of a next fight, an older FightScene would get that fight's task
// here too.
const TaskRecord& FightScene::currentTask() const {
    const int i = taskNumber(sceneid, taskid);
    if (i < 0 || i >= campaignTasks()) return kNoTask;
    return TaskData[i];
}

const TalkRecord& FightScene::currentTalk() const {
    const int i = taskNumber(sceneid, taskid);
    if (i < 0 || i >= campaignTasks()) return kNoTalk;
    return TalkData[i];
}

bool FightScene::init() {
    if (&currentTask() == &kNoTask)
        qv::log("FightScene: scene %d task %d is outside the campaign, fighting an empty task", sceneid,
                taskid);
    // View.
    visibleSize = qv::Director::getInstance()->getVisibleSize();
    setContentSize(visibleSize);
    const float W = visibleSize.width, H = visibleSize.height;
    // Comes first because initHero() passes roadTop and roadWidth to the rider, and the title
    // below is placed by the height of the first road piece.
    initMap();
    // Layout and controls.
    qv::log("load armature ok");
    hud.uiRoot =
        qv::ui::SceneReader::getInstance()->createNodeWithSceneFile("publish/ZhandoujiemianScene.json");
    // Kept for the destructor: the controls layer holding it may go first with the scene.
    hud.uiRoot->retain();
    hud.uiWidgetRoot = qv::ui::SceneReader::getRootWidget(hud.uiRoot, 10005);
    hud.controlLayer = ControlLayer::create(joystick);
    // Kept for the destructor, which cuts the layer's tie to this fight's stick.
    hud.controlLayer->retain();
    hud.controlLayer->onSteerStart = &FightScene::playMusicMotoRun;
    if (parentScene) parentScene->addChild(hud.controlLayer, 2);
    hud.attackButton = BaseButton::create(
        "ui_zhandou_gongjijian.png", "ui_zhandou_gongjijian.png", [this] { onAttackDown(); },
        [this] { onAttackUp(); });
    if (hud.attackButton) {
        hud.attackButton->setPosition(735, 65);
        hud.attackButton->setScale(1.0f);
        hud.attackButton->setVisible(false);
        hud.controlLayer->addChild(hud.attackButton);
    }
    hud.controlLayer->addChild(hud.uiRoot);
    // Rider state in the corner.
    initHeadState(hud.uiWidgetRoot);
    // Task title.
    const TaskRecord& task = currentTask();
    hud.taskTitle = qv::Label::createWithSystemFont(task.INTRO, "Arial", 22);
    // Falls back to the view height when there is no first road piece. With a height of 480 the
    // title stands at y = 0.9375 * 480 = 450.
    const float roadH = road.road.map[0] ? road.road.map[0]->getContentSize().height : H;
    hud.taskTitle->setPosition(0.6f * W, 0.9375f * roadH);
    hud.taskTitle->setColor(qv::Color3B(255, 255, 255));
    hud.uiRoot->addChild(hud.taskTitle, 10000);
    // First wave.
    const std::string firstWave = task.waveTexts.empty() ? std::string() : task.waveTexts[0];
    qv::log("enemy wave: %s, %d", firstWave.c_str(), (int)firstWave.size());
    // Random numbers. Seeded from the clock, or from the fixed seed of a repeatable run.
    qv::Random::seedFromClock();
    // Sets the hero global, which the skin changes further down use without a null check.
    initHero();
    // Boss warning and the first enemies.
    initBossWarning();
    initEnemy();
    // Joystick and the opening talk.
    initJoyStick(hud.uiRoot);
    intoTalk();
    // Hurt overlay.
    hurtOverlay = qv::armature::Armature::create("ui_shoushang");
    hurtOverlay->setPosition(400, 240);
    hurtOverlay->setScale(1.0f);
    hurtOverlay->getAnimation()->setSpeedScale(0.2f);
    hurtOverlay->setVisible(false);
    addChild(hurtOverlay, 10000);
    inUI = false;
    hud.storeLayer = nullptr;
    frameCount = 0;
    comboDuration = 180;
    pBonusLayer = nullptr;
    outcome = 0;
    MusicPlay::play(MUSIC_ZHANDOU_BG);
    pFightFailureLayer = nullptr;
    pMsgboxLayer = nullptr;
    changeResult = 0;
    speedRamp = false;
    // Skill screens and fight statistics.
    initSkillScreen();
    // Globals outlive a fight, so they are cleared for each new one. Without this a replay would
    // go on counting from the frames and kills of the lost try.
    guankaMaxHitCount = guankaKillCount = guankaPassTime = guankaExp = 0;
    guankaDaGuan = 0;
    bonusResult = 1;
    initSkillUI();
    for (auto*& d : hud.debugDraw) {
        d = qv::DrawNode::create();
        addChild(d, 1999);
    }
    // The rider's weapon and motorbike.
    if (weapon == 1) {
        hero->changeSkin(SKIN_DAO2);
        continueWalk();
    } else if (weapon == 2) {
        hero->changeSkin(SKIN_DAO3);
        continueWalk();
    }
    // Chosen apart from the weapon, so both can change: weapon 1 with motoType 2 puts on SKIN_DAO2
    // and then SKIN_MOTO3. Values not tested here keep what makeRider() built.
    if (motoType == 2) {
        hero->changeSkin(SKIN_MOTO3);
    } else if (motoType == 1) {
        hero->changeSkin(SKIN_MOTO2);
    }
    // Frame update.
    scheduleUpdate();
    inFightScene = true;
    auto* keys = qv::EventListenerKeyboard::create();
    keys->onKeyPressed = [this](int code, qv::Event* e) { onKeyPressed(code, e); };
    keys->onKeyReleased = [this](int code, qv::Event* e) { onKeyReleased(code, e); };
    qv::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    // Automatic attack.
    autoAttackTimer = 0;
    // Starts at 5 of the 8 seconds that autoBaseAttach() waits for, so the first automatic press
    // of the gun button comes after about 3 seconds of counted time and later ones about 8 seconds
    // apart.
    autoGunTimer = 5.0f;
    schedule([this](float dt) { autoBaseAttach(dt); }, 0.1f, kAutoAttackKey);
    autoAttackScheduled = true;
    return true;
}

void FightScene::initMap() {
    const float W = visibleSize.width, H = visibleSize.height;
    roadTop = 0.46f * H;
    roadSpeed = 20 * androidVersionLow;
    road.build(this, currentTask(), W, taskNumber(sceneid, taskid));
    roadWidth = road.width;
}

void FightScene::initHero() {
    RiderSetup::Handlers handlers;
    handlers.movement = [this](qv::armature::Armature* a, qv::armature::MovementEventType t,
                               const std::string& id) { onHeroAnimationEvent(a, t, id); };
    handlers.frame = [this](qv::armature::Bone* b, const std::string& e, int o, int c) {
        onHeroFrameEvent(b, e, o, c);
    };
    Hero* h = RiderSetup::makeRider(visibleSize, roadWidth, roadTop, handlers);
    hero = h;
    h->followJoystick(joystick);
    if (hud.controlLayer) hud.controlLayer->setRider(h);
    addChild(h);
    if (h->regenFrames < 1)
        qv::log("FightScene: regeneration period below one frame (RELIFETIME %d ms), no regeneration",
                HeroData.RELIFETIME);
    heroShotBatch = RiderSetup::makeShotBatch();
    addChild(heroShotBatch, (int)visibleSize.height);
}

void FightScene::initEnemy() {
    waveIndex = aliveCount = killCount = 0;
    // Reserving only spares reallocations; it sets no limit, and the lists may grow past these
    // numbers.
    enemies.reserve(99);
    enemyBullets.reserve(200);
    enemyShotBatch = qv::SpriteBatchNode::create("publish/ui/ani_bullet.pvr.ccz", 200);
    addChild(enemyShotBatch, (int)visibleSize.height);
    enemySimpleBullets.reserve(200);
    heroShots.reserve(200);
    insertEnemyWave(0);
}

// --- destruction ---------------------------------------------------------------------------------

void FightScene::releaseLists() {
    // Gives back the one reference held for each list entry. The lists are emptied right after, so
    // a second call finds nothing left to release.
    for (Enemy* e : enemies) e->release();
    enemies.clear();
    for (qv::Sprite* s : heroShots) s->release();
    heroShots.clear();
    for (Bullet* b : enemyBullets) b->release();
    enemyBullets.clear();
    for (SimpleBullet* s : enemySimpleBullets) s->release();
    enemySimpleBullets.clear();
}

FightScene::~FightScene() {
    qv::log("~FightScene()");
    if (hud.controlLayer) {
        hud.controlLayer->detach();
        hud.controlLayer->release();
        hud.controlLayer = nullptr;
    }
    // On a replay the global may already point to the next fight's rider. The parent test leaves
    // that one alone.
    if (hero && hero->getParent() == this) removeChild(hero);
    if (hud.uiRoot) {
        if (hud.uiRoot->getParent()) hud.uiRoot->removeFromParent();
        hud.uiRoot->release();
        hud.uiRoot = nullptr;
    }
    releaseLists();
    removeSkillScreen();
    removeBossWarning();
    // A newer fight may already have been built (replay): its globals stay untouched.
    if (pFightScene == this) {
        pFightScene = nullptr;
        hero = nullptr;
        inFightScene = false;
        inUI = false;
        pMsgboxLayer = nullptr;
        pBonusLayer = nullptr;
        pFightFailureLayer = nullptr;
        parentScene = nullptr;
    }
}

// --- scene changes -------------------------------------------------------------------------------

void FightScene::toMapScene(const HubEntry& entry) {
    MusicPlay::stopAllEffects();
    // Set before the scene is replaced, so that checkPanels() returns false and the rest of the
    // frame is skipped. It goes through the global, not through a member of this object.
    if (pFightScene) pFightScene->leaving = true;
    qv::Director::getInstance()->replaceScene(SceneRoutes::hubScene(entry));
}

void FightScene::changeToTask(int sceneId, int taskId) {
    leaving = true;
    // The next fight is built while this one still exists. scene() points the ids and pFightScene
    // at the new fight, so this one's destructor later finds a different pFightScene and leaves
    // the globals as they are.
    qv::Scene* s = FightScene::scene(sceneId, taskId);
    if (s) qv::Director::getInstance()->replaceScene(s);
}

// --- per-frame update ----------------------------------------------------------------------------

void FightScene::update(float dt) {
    // A scene change is under way: this fight no longer acts (the globals may already belong
    // to the next fight).
    if (!isCurrent()) return;
    rampRoadSpeed();
    frameCount += 1;
    regenerate();
    countDownCombo();
    // Has to stand before the steps that touch the actors: an answer may just have built another
    // fight, and hero would then be that fight's rider.
    if (!checkPanels()) return;
    updateHero(dt);
    updateEnemy(dt);
    updateRoadMap();
    updateBullets(dt);
    // The checks follow the movement, so they work with the places reached in this frame.
    // updateOutcome() runs last and acts at once on an outcome set by a step before it.
    checkEnemyBullet();
    checkHeroBullet();
    checkPengZhuang();
    triggerWave();
    updateOutcome();
}

// --- frame steps ---------------------------------------------------------------------------------

void FightScene::rampRoadSpeed() {
    // Adds 0.3 a frame and ends once 20 is reached or passed: from 0 that takes 67 frames and
    // stops at about 20.1.
    if (!speedRamp) return;
    roadSpeed += 0.3f;
    if (roadSpeed >= 20) speedRamp = false;
}

// On each frame number divisible by regenFrames the rider gains reliveHp, capped at hpMax: 95 of
// 100 with 10 to gain ends at 100. The test for at least 1 stands before the remainder, so a
// period of 0 never becomes a divisor.
void FightScene::regenerate() {
    if (hero && !hero->dead && hero->regenFrames >= 1 && frameCount % hero->regenFrames == 0 &&
        hero->hp < hero->hpMax) {
        hero->hp = std::min(progress::addSat(hero->hp, hero->reliveHp), hero->hpMax);
        if (hero->hpMax > 0) setHealthPercent(progress::percentOf(hero->hp, hero->hpMax));
    }
}

// A timer below 0 is at rest. Starting from 2 it goes to 1, then to 0, where the combo is hidden
// and its count cleared, then to -1, where it stays. The clearing thus happens once for each
// countdown.
void FightScene::countDownCombo() {
    if (comboTimer < 0) return;
    comboTimer -= 1;
    if (comboTimer != 0) return;
    if (hud.comboImage) hud.comboImage->setVisible(false);
    if (hud.comboLabel) hud.comboLabel->setVisible(false);
    if (hero) hero->comboCount = 0;
}

// Panel answers are acted on here, at a fixed point of the frame, because a handler may remove its
// panel or replace the scene. The false returned in that case ends update().
bool FightScene::checkPanels() {
    // What the panels that closed answered, until one of them leaves the fight.
    panelResults_.run([this] { return !leaving; });
    return !leaving;
}

void FightScene::failurePanelClosed(FightFailureLayer* panel, int replay) {
    // Drops an answer from a panel that is not the registered one. As the pointer is cleared
    // below, a second answer from the same panel cannot leave the fight twice.
    if (panel != pFightFailureLayer) return;
    panel->removeFromParent();
    pFightFailureLayer = nullptr;
    // The task again, or the hub.
    if (replay) {
        // The ids are passed by value, so scene() may write to the same globals while it builds
        // the new try.
        changeToTask(sceneid, taskid);
    } else {
        toMapScene();
    }
}

void FightScene::updateHero(float dt) {
    if (!hero) return;
    // Given before the rider's update, so that this frame's step already follows the stick as it
    // is now.
    hero->setDirection(getJoyStickDirection());
    hero->update(dt);
}

void FightScene::updateBullets(float dt) {
    // Paused projectiles hold still with the rest of the fight.
    if (fightPaused) return;
    // Walks a copy, so changes to enemyBullets during the updates do not disturb the loop. The
    // copy is a member so that its memory is used again in the next frame.
    std::vector<Bullet*>& bullets = bulletSteps_;
    bullets = enemyBullets;
    for (Bullet* b : bullets) b->update(dt);
}

// The counter rises by one each frame and a wave comes when it is exactly 0: set to -60, it brings
// the wave on the 61st call. Above 0 it brings none until it is set back.
void FightScene::triggerWave() {
    if (waveTrigger == 0 && hero && !hero->dead) insertEnemyWave(1);
    waveTrigger += 1;
}

void FightScene::updateOutcome() {
    if (outcome == 0) {
        // Time counts only while the fight is undecided. Once it is won, the test of pBonusLayer
        // below keeps the panel from being opened again on each later frame.
        guankaPassTime += 1;
    } else if (outcome == 1 && !pBonusLayer) {
        openBonusLayer();
    }
}

void FightScene::updateEnemy(float dt) {
    // Enemies may be removed from the list by events during their update: walk a snapshot.
    std::vector<Enemy*> list = enemies;
    // The extra reference keeps an enemy alive to the end of the walk even if another one's update
    // takes it off the list. The last loop gives back exactly these references.
    for (Enemy* e : list) e->retain();
    // Read once before the walk, so the enemies are all given the same rider position and state in
    // a frame.
    const qv::Vec2 hp = hero ? hero->getPosition() : qv::Vec2();
    const int hs = hero ? (int)hero->state : 0;
    // The list rarely changes during the walk: the enemy at its old place saves a search.
    for (size_t i = 0; i < list.size(); ++i) {
        Enemy* e = list[i];
        // An enemy taken off the list since the copy was made gets no update. If B goes from A, B,
        // C, then C stands at index 1 while i is 2: the quick comparison fails and hasEnemy()
        // finds it.
        if ((i < enemies.size() && enemies[i] == e) || hasEnemy(e)) e->update(dt, hp, hs, roadSpeed);
    }
    for (Enemy* e : list) e->release();
}

bool FightScene::hasEnemy(const Enemy* e) const {
    return e && std::find(enemies.begin(), enemies.end(), e) != enemies.end();
}

// --- road ----------------------------------------------------------------------------------------

void FightScene::updateRoadMap() { road.scroll(currentTask(), roadSpeed, visibleSize.width); }

// --- joystick ------------------------------------------------------------------------------------

qv::Vec2 FightScene::getJoyStickDirection() const { return joystick.direction(); }

void FightScene::continueWalk() {
    if (!hero) return;
    hero->setState(joystick.held ? HS_MOVE : HS_IDLE);
}

void FightScene::playMusicMotoRun() { MusicPlay::play(MUSIC_MOTOR_RUN); }

std::string FightScene::IntToStr(int value) { return std::to_string(value); }

// --- automatic attack ----------------------------------------------------------------------------

void FightScene::onAttackDown() {
    qv::log("Down1");
    if (hero) hero->setState(HS_ATTACK);
}

void FightScene::onAttackUp() { qv::log("Up1"); }

void FightScene::autoBaseAttach(float dt) {
    if (!isCurrent()) return;
    // The returns come before the sums below are raised, so both timers stand still during a talk,
    // an open panel or the rider's death and go on later from the value they had.
    if (isTalkPanelVisible() || isBottlePanelVisible()) return;
    if (!hero || hero->dead) return;
    if (pMsgboxLayer || pBonusLayer) return;
    qv::log("autoBaseAttach:%f", dt);
    autoAttackTimer += dt;
    autoGunTimer += dt;
    // Timer steps are 0.1 s sums of frame times: allow for their rounding.
    if (autoAttackTimer >= 0.6f - 1e-4f) {
        // Set to zero without carrying a remainder: after a slow step to 0.7 the next strike again
        // waits the full 0.6 seconds.
        autoAttackTimer = 0;
        onAttackDown();
    }
    if (autoGunTimer >= 8.0f - 1e-4f) {
        autoGunTimer = 0;
        // Uses the handler of the real button, so whatever that handler tests holds for the
        // automatic press as well.
        onButtonTouch(hud.gunButton, qv::ui::TouchEventType::BEGAN);
    }
}

// --- pause ---------------------------------------------------------------------------------------

void FightScene::gamePause(qv::Node*) {
    // The scene's own update() goes on during a pause, since the panel's answer is collected
    // there. The actors are therefore stopped one by one, and updateBullets() looks at this flag.
    fightPaused = true;
    if (hero) {
        if (hero->riderArmature) hero->riderArmature->pause();
        if (hero->gunArmature) hero->gunArmature->pause();
        hero->gunSuppressed = true;
    }
    touchLock();
    for (Enemy* e : enemies) {
        if (e->bodyArmature) e->bodyArmature->pause();
        e->paused = true;
    }
    for (Bullet* b : enemyBullets) b->pause();
    for (SimpleBullet* s : enemySimpleBullets) s->pause();
    for (qv::Sprite* s : heroShots) s->pause();
    // The automatic attack runs on a timer of its own and has to be stopped separately. Its sums
    // are kept: paused at 0.4 seconds, the next strike comes about 0.2 seconds after gameResume()
    // schedules it again.
    unschedule(kAutoAttackKey);
    autoAttackScheduled = false;
}

void FightScene::gameResume(qv::Node*) {
    fightPaused = false;
    if (hero) {
        if (hero->riderArmature) hero->riderArmature->resume();
        if (hero->gunArmature) hero->gunArmature->resume();
        hero->gunSuppressed = false;
    }
    touchUnLock();
    for (Enemy* e : enemies) {
        if (e->bodyArmature) e->bodyArmature->resume();
        e->paused = false;
    }
    for (Bullet* b : enemyBullets) b->resume();
    for (SimpleBullet* s : enemySimpleBullets) s->resume();
    for (qv::Sprite* s : heroShots) s->resume();
    schedule([this](float dt) { autoBaseAttach(dt); }, 0.1f, kAutoAttackKey);
    autoAttackScheduled = true;
}

void FightScene::touchLock() {
    if (hud.controlLayer) hud.controlLayer->setTouchEnabled(false);
    if (hud.attackButton) hud.attackButton->setTouchEnabled(false);
    for (qv::ui::Widget* w : {hud.skill1Button, hud.skill2Button, hud.skill3Button, hud.gunButton,
                              hud.weaponButton, hud.storeButton})
        if (w) w->setTouchEnabled(false);
    // The knob goes back to the base, and with it the steering direction.
    joystick.knob = joystick.centre;
    if (hud.joystickKnob && hud.joystickBase) hud.joystickKnob->setPosition(hud.joystickBase->getPosition());
    if (hero) hero->setDirection(qv::Vec2());
}

void FightScene::touchUnLock() {
    if (hud.controlLayer) hud.controlLayer->setTouchEnabled(true);
    if (hud.attackButton) hud.attackButton->setTouchEnabled(true);
    // Listed in the order of coolDownOverlays, because index i pairs a button with its sweep. A
    // button whose sweep is still visible stays locked: if skill 1 was cooling down when the pause
    // began, it cannot be touched right after it either.
    qv::ui::Widget* cooling[4] = {hud.skill1Button, hud.skill2Button, hud.skill3Button, hud.gunButton};
    for (int i = 0; i < 4; ++i) {
        if (!cooling[i]) continue;
        if (!hud.coolDownOverlays[i] || !hud.coolDownOverlays[i]->isVisible())
            cooling[i]->setTouchEnabled(true);
    }
    if (hud.weaponButton) hud.weaponButton->setTouchEnabled(true);
    if (hud.storeButton) hud.storeButton->setTouchEnabled(true);
}

void FightScene::pausePanelClosed(ChangeWeaponLayer* panel, int result) {
    if (panel != pMsgboxLayer) return;
    // Cleared before the answer is acted on, so a repeated answer fails the test above and Back
    // can open a new panel.
    pMsgboxLayer = nullptr;
    if (result == 4 || result == 5 || result == 6) {
        gameResume();
        panel->removeFromParent();
        // Results 4, 5 and 6 stand for weapons 0, 1 and 2: a result of 5 calls changeWeapon(1).
        changeWeapon(result - 4);
    } else if (result == 3) {
        panel->removeFromParent();
        // The hero data is saved before the hub scene is asked for. This branch does not resume
        // the fight, as it is being left.
        ProgressStore::savingHeroData();
        toMapScene();
    } else {
        gameResume();
        panel->removeFromParent();
    }
}

// --- keys ----------------------------------------------------------------------------------------

void FightScene::onKeyPressed(int keyCode, qv::Event*) {
    if (!isCurrent()) return;
    if (isBottlePanelVisible()) {
        // Remembered so that onKeyReleased() can tell a key pressed on this panel from one that
        // was already down when it opened.
        hud.bottleKeysDown.push_back(keyCode);
        return;
    }
    if (isTalkPanelVisible()) return;
    if (pMsgboxLayer && pMsgboxLayer->isVisible()) return;
    if (pFightFailureLayer && pFightFailureLayer->isVisible()) return;
    // Directions steer from press to release and so need both events. OK and Back do their work in
    // onKeyReleased() alone.
    if (KeyCodeHelper::isDirectionKeyCode(keyCode) && hud.controlLayer)
        hud.controlLayer->pressedKeyCode(keyCode);
}

void FightScene::onKeyReleased(int keyCode, qv::Event*) {
    if (!isCurrent()) return;
    // The talk panel takes OK; Back pauses as in the fight, and the talk waits under the panel.
    if (isTalkPanelVisible()) {
        if (KeyCodeHelper::isOkKeyCode(keyCode))
            onTalkPanelTouch(hud.talkPanel, qv::ui::TouchEventType::BEGAN);
        else if (KeyCodeHelper::isBackKeyCode(keyCode))
            openPausePanel();
        return;
    }
    // The bottle panel takes left, right and OK.
    if (isBottlePanelVisible()) {
        const auto down = std::find(hud.bottleKeysDown.begin(), hud.bottleKeysDown.end(), keyCode);
        if (down == hud.bottleKeysDown.end()) {
            // Pressed before the panel opened: it only lets go of the steering.
            if (KeyCodeHelper::isDirectionKeyCode(keyCode) && hud.controlLayer)
                hud.controlLayer->releaseKeyCode(keyCode);
            return;
        }
        // One release uses up one entry, so a key has to be pressed again before it can answer the
        // panel again.
        hud.bottleKeysDown.erase(down);
        if (hud.bottleFocused == hud.bottleUseButton && KeyCodeHelper::isRightKeyCode(keyCode)) {
            requestXuepingPannelFocus(hud.bottleCancelButton);
        } else if (hud.bottleFocused == hud.bottleCancelButton && KeyCodeHelper::isLeftKeyCode(keyCode)) {
            requestXuepingPannelFocus(hud.bottleUseButton);
        } else if (KeyCodeHelper::isOkKeyCode(keyCode) && hud.bottleFocused) {
            onButtonTouch(hud.bottleFocused, qv::ui::TouchEventType::BEGAN);
        }
        // Returns even if no branch matched. Otherwise OK would go on to cast a skill, and Back
        // would open the pause panel over this one.
        return;
    }
    // Steering.
    if (KeyCodeHelper::isDirectionKeyCode(keyCode)) {
        if (hud.controlLayer) hud.controlLayer->releaseKeyCode(keyCode);
        return;
    }
    // OK casts the second skill.
    if (KeyCodeHelper::isOkKeyCode(keyCode)) {
        // The key obeys the button's touch state, so a skill that a finger cannot press cannot be
        // cast by OK either.
        if (hud.skill2Button && hud.skill2Button->isTouchEnabled())
            onButtonTouch(hud.skill2Button, qv::ui::TouchEventType::BEGAN);
        return;
    }
    // Back opens the pause panel.
    if (KeyCodeHelper::isBackKeyCode(keyCode)) openPausePanel();
}

void FightScene::openPausePanel() {
    qv::log("FightScene::keyBackClicked");
    // One pause panel at a time: while one is registered, another Back neither pauses the fight
    // again nor adds a second panel.
    if (pMsgboxLayer) return;
    gamePause();
    changeResult = 0;
    ChangeWeaponLayer* panel = ChangeWeaponLayer::create();
    if (!panel) return;
    if (parentScene) {
        // Order 11 puts the panel above the controls layer, which was added to the same scene with
        // order 2.
        parentScene->addChild(panel, 11);
    } else if (getParent()) {
        getParent()->addChild(panel, 11);
    }
    pMsgboxLayer = panel;
    // The handler carries the panel it was made for, so pausePanelClosed() can compare it with the
    // one registered when the answer arrives.
    panel->onClosed = panelResults_.then([this, panel](int result) { pausePanelClosed(panel, result); });
}
